// The face catalogue and the resolution of Windows face names to installed Japanese faces.
#include "engine/platform/fonts/font_catalog.h"

#include <gtest/gtest.h>

#include "engine/platform/cp932.h"

namespace platform {
namespace {

// The faces the Windows names stand in for come from fonts-ipafont-gothic and -mincho.
bool IpaInstalled(FontCatalog& catalog) {
    auto face = catalog.Resolve("IPAGothic");
    return face && face->family == "IPAGothic" && catalog.Resolve("IPAMincho") &&
           catalog.Resolve("IPAMincho")->family == "IPAMincho";
}

TEST(TextFontCatalog, WindowsNamesMapToTheirStandIns) {
    struct Case {
        const char* name_utf8;
        const char* family;
    };
    // clang-format off
    const Case cases[] = {
        {"ＭＳ ゴシック", "IPAGothic"}, {"MS Gothic", "IPAGothic"},     {"ms gothic", "IPAGothic"},
        {"ＭＳ 明朝", "IPAMincho"},     {"ＭＳ Ｐゴシック", "IPAPGothic"}, {"ＭＳ Ｐ明朝", "IPAPMincho"},
        {"MS UI Gothic", "IPAPGothic"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name_utf8);
        EXPECT_EQ(WindowsFaceSubstitute(Utf8ToCp932(c.name_utf8)), c.family);
    }
    // Only ASCII letters fold: the same bytes as a trail byte compare exactly.
    EXPECT_EQ(WindowsFaceSubstitute(Utf8ToCp932("ＭＳ ゴシッ")), "");
    EXPECT_EQ(WindowsFaceSubstitute("Arial"), "");

    FontCatalog catalog = FontCatalog::Scan();
    if (!IpaInstalled(catalog)) GTEST_SKIP() << "fonts-ipafont-gothic and fonts-ipafont-mincho are not installed";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name_utf8);
        auto face = catalog.Resolve(Utf8ToCp932(c.name_utf8));
        ASSERT_TRUE(face);
        EXPECT_EQ(face->family, c.family);
    }
}

TEST(TextFontCatalog, NoNameEverResolvesToALatinFace) {
    FontCatalog catalog = FontCatalog::Scan();
    if (catalog.names().empty()) GTEST_SKIP() << "no Japanese face is installed";
    // fontconfig would match these with Latin faces; each must come back as a Japanese one.
    for (const char* name : {"MS Gothic", "DejaVu Sans", "Arial", "No Such Face", "sans-serif", "", "a-b:c,d"}) {
        SCOPED_TRACE(name);
        auto face = catalog.Resolve(name);
        ASSERT_TRUE(face);
        EXPECT_TRUE(FontCatalog::CoversJapanese(*face)) << face->file;
        auto bold = catalog.Resolve(name, true);
        ASSERT_TRUE(bold);
        EXPECT_TRUE(FontCatalog::CoversJapanese(*bold)) << bold->file;
    }
}

TEST(TextFontCatalog, ListsWindowsNamesFirstInAStableOrder) {
    FontCatalog a = FontCatalog::Scan();
    if (!IpaInstalled(a)) GTEST_SKIP() << "fonts-ipafont-gothic and fonts-ipafont-mincho are not installed";
    ASSERT_GE(a.names().size(), 4u);
    const char* first[] = {"ＭＳ ゴシック", "ＭＳ Ｐゴシック", "ＭＳ 明朝", "ＭＳ Ｐ明朝"};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(a.names()[i], Utf8ToCp932(first[i])) << i;
    // The installed faces follow under their Japanese names, each once.
    const auto& names = a.names();
    EXPECT_NE(std::find(names.begin(), names.end(), Utf8ToCp932("IPAゴシック")), names.end());
    EXPECT_EQ(std::count(names.begin(), names.end(), Utf8ToCp932("IPAゴシック")), 1);
    EXPECT_TRUE(std::is_sorted(names.begin() + 4, names.end()));
    EXPECT_EQ(FontCatalog::Scan().names(), names);
    // A listed name resolves to the face it names.
    auto face = a.Resolve(Utf8ToCp932("IPA明朝"));
    ASSERT_TRUE(face);
    EXPECT_EQ(face->family, "IPAMincho");
}

}  // namespace
}  // namespace platform
