// The catalogue of installed Japanese faces and the resolution of face names to files.
// fontconfig maps none of the Windows face names a game written for that platform asks
// for ("MS Gothic" matches a Latin sans face here), so the stand-ins are a table of our own,
// and every face fontconfig offers is checked for Japanese before it is taken.
#include "engine/platform/fonts/font_catalog.h"

#include <fontconfig/fontconfig.h>
#include <locale.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <tuple>

#include "base/log.h"
#include "engine/platform/cp932.h"

namespace platform {
namespace {

// Face names the game's platform had, and the metric-compatible faces that stand in for them.
// The Japanese spellings (UTF-8 here, converted to CP932 once) are what that platform listed;
// the English ones are accepted as names too but not listed.
struct Substitute {
    const char* name_utf8;
    const char* family;
    const char* package;  // the Debian package that installs the stand-in
    bool listed;
};
constexpr const char* kGothic = "fonts-ipafont-gothic";
constexpr const char* kMincho = "fonts-ipafont-mincho";
// clang-format off
constexpr Substitute kSubstitutes[] = {
    // name                 stand-in       package  listed
    {"ＭＳ ゴシック",       "IPAGothic",   kGothic, true},
    {"ＭＳ Ｐゴシック",     "IPAPGothic",  kGothic, true},
    {"ＭＳ 明朝",           "IPAMincho",   kMincho, true},
    {"ＭＳ Ｐ明朝",         "IPAPMincho",  kMincho, true},
    {"MS Gothic",           "IPAGothic",   kGothic, false},
    {"MS PGothic",          "IPAPGothic",  kGothic, false},
    {"MS Mincho",           "IPAMincho",   kMincho, false},
    {"MS PMincho",          "IPAPMincho",  kMincho, false},
    {"MS UI Gothic",        "IPAPGothic",  kGothic, false},
};
// clang-format on

const std::vector<std::string>& SubstituteNamesCp932() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const auto& s : kSubstitutes) v.push_back(Utf8ToCp932(s.name_utf8));
        return v;
    }();
    return names;
}

char FoldAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Face names compare without regard to ASCII case; trail bytes of double-byte characters
// lie in the letter range too and are compared exactly.
bool SameFaceName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (IsCp932LeadByte(static_cast<uint8_t>(a[i])) && i + 1 < a.size()) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
            ++i;
        } else if (FoldAscii(a[i]) != FoldAscii(b[i])) {
            return false;
        }
    }
    return true;
}

// A family name that survives the trip through CP932, or nothing.
std::optional<std::string> ToCp932Name(const char* utf8) {
    std::string cp = Utf8ToCp932(utf8);
    if (cp.empty() || Cp932ToUtf8(cp) != utf8) return std::nullopt;
    return cp;
}

bool PatternCoversJapanese(FcPattern* pattern) {
    FcCharSet* charset = nullptr;
    return FcPatternGetCharSet(pattern, FC_CHARSET, 0, &charset) == FcResultMatch && charset &&
           FcCharSetHasChar(charset, 0x3042);
}

struct ListedFont {
    std::string file;
    int index = 0;
    int weight = FC_WEIGHT_REGULAR;
    std::vector<std::string> families;  // UTF-8, fontconfig's order
    std::string japanese_name;          // the family name tagged "ja", if any
};

// The process's own fontconfig configuration, destroyed at exit, so that fontconfig's
// memory is given back (its implicit default configuration never is). Reading it (some fifty
// configuration files and the caches) may begin on a thread of its own while the window
// opens; whoever needs it first waits for that.
struct Fontconfig {
    std::once_flag once;
    FcConfig* config = nullptr;
    std::thread early;

    FcConfig* get() {
        std::call_once(once, [this] { config = FcInitLoadConfigAndFonts(); });
        return config;
    }
    ~Fontconfig() {
        if (early.joinable()) early.join();
        if (config) FcConfigDestroy(config);
    }
};

Fontconfig& Instance() {
    static Fontconfig fc;
    return fc;
}

FcConfig* Config() {
    FcConfig* config = Instance().get();
    static bool reported = false;
    if (!config && !reported) LOG_ERROR("fonts", "fontconfig could not be initialised; no fonts");
    reported = true;
    return config;
}

}  // namespace

void FontCatalog::BeginLoading() {
    Fontconfig& fc = Instance();
    if (fc.early.joinable()) return;
    fc.early = std::thread([&fc] {
        // fontconfig reads the numbers of its files in the thread's locale. The program's is
        // "C", but SDL sets the process's locale to the user's for a moment while it opens the
        // display, which may fall in the middle of the reading: this thread keeps "C" throughout.
        locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
        if (c) uselocale(c);
        fc.get();
        if (c) {
            uselocale(LC_GLOBAL_LOCALE);
            freelocale(c);
        }
    });
}

std::string_view WindowsFaceSubstitute(std::string_view cp932_name) {
    const auto& names = SubstituteNamesCp932();
    for (size_t i = 0; i < names.size(); ++i)
        if (SameFaceName(names[i], cp932_name)) return kSubstitutes[i].family;
    return {};
}

FontCatalog FontCatalog::Scan() {
    FontCatalog catalog;
    FcConfig* config = Config();
    if (!config) return catalog;

    FcPattern* pattern = FcPatternCreate();
    FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcLangSet* langs = FcLangSetCreate();
    FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddLangSet(pattern, FC_LANG, langs);
    FcLangSetDestroy(langs);
    FcObjectSet* objects =
        FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, FC_CHARSET, nullptr);
    FcFontSet* set = FcFontList(config, pattern, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    if (!set) {
        LOG_ERROR("fonts", "fontconfig listed no fonts");
        return catalog;
    }

    std::vector<ListedFont> fonts;
    for (int i = 0; i < set->nfont; ++i) {
        FcPattern* p = set->fonts[i];
        FcChar8* file = nullptr;
        int slant = FC_SLANT_ROMAN;
        if (FcPatternGetString(p, FC_FILE, 0, &file) != FcResultMatch || !file) continue;
        FcPatternGetInteger(p, FC_SLANT, 0, &slant);
        if (slant != FC_SLANT_ROMAN || !PatternCoversJapanese(p)) continue;
        ListedFont f;
        f.file = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(p, FC_INDEX, 0, &f.index);
        FcPatternGetInteger(p, FC_WEIGHT, 0, &f.weight);
        FcChar8* family = nullptr;
        for (int k = 0; FcPatternGetString(p, FC_FAMILY, k, &family) == FcResultMatch; ++k) {
            f.families.emplace_back(reinterpret_cast<const char*>(family));
            FcChar8* lang = nullptr;
            if (FcPatternGetString(p, FC_FAMILYLANG, k, &lang) == FcResultMatch &&
                std::string_view(reinterpret_cast<const char*>(lang)) == "ja" && f.japanese_name.empty())
                f.japanese_name = f.families.back();
        }
        if (!f.families.empty()) fonts.push_back(std::move(f));
    }
    FcFontSetDestroy(set);

    // fontconfig's listing order depends on its cache; files in path order make it stable,
    // and the first file of a family wins (the same face is often installed under two names).
    std::sort(fonts.begin(), fonts.end(), [](const ListedFont& a, const ListedFont& b) {
        return std::tie(a.file, a.index) < std::tie(b.file, b.index);
    });
    // Group the files by family; the regular face is the weight nearest to regular, the
    // bold face the nearest to bold among the bold weights.
    std::vector<std::vector<const ListedFont*>> groups;
    for (const ListedFont& f : fonts) {
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&](const auto& g) { return g.front()->families[0] == f.families[0]; });
        if (it == groups.end()) groups.push_back({&f});
        else it->push_back(&f);
    }
    std::vector<std::pair<std::string, size_t>> listed;  // display name, family index
    for (const auto& group : groups) {
        auto nearest = [&](int target, bool bold_only) -> const ListedFont* {
            const ListedFont* best = nullptr;
            for (const ListedFont* f : group) {
                if (bold_only && f->weight < FC_WEIGHT_BOLD) continue;
                if (!best || std::abs(f->weight - target) < std::abs(best->weight - target)) best = f;
            }
            return best;
        };
        const ListedFont* regular = nearest(FC_WEIGHT_REGULAR, false);
        const ListedFont* bold = nearest(FC_WEIGHT_BOLD, true);
        Family fam;
        for (const auto& n : regular->families)
            if (auto cp = ToCp932Name(n.c_str())) fam.names.push_back(*cp);
        if (fam.names.empty()) continue;  // no name the game could ask for
        fam.regular = {regular->file, regular->index, regular->families[0], regular->weight >= FC_WEIGHT_BOLD};
        if (bold) fam.bold = FaceFile{bold->file, bold->index, bold->families[0], true};
        std::optional<std::string> shown;
        if (!regular->japanese_name.empty()) shown = ToCp932Name(regular->japanese_name.c_str());
        listed.emplace_back(shown ? *shown : fam.names.front(), catalog.m_families.size());
        catalog.m_families.push_back(std::move(fam));
    }

    // The Windows names come first, so that a game's "first face" is the one it expects.
    const auto& substitute_names = SubstituteNamesCp932();
    for (size_t i = 0; i < std::size(kSubstitutes); ++i) {
        if (!kSubstitutes[i].listed) continue;
        if (const Family* fam = catalog.FindFamily(kSubstitutes[i].family)) {
            catalog.m_names.push_back(substitute_names[i]);
            catalog.m_name_family.push_back(static_cast<size_t>(fam - catalog.m_families.data()));
        }
    }
    std::sort(listed.begin(), listed.end());
    for (auto& [name, index] : listed) {
        catalog.m_names.push_back(name);
        catalog.m_name_family.push_back(index);
    }
    LOG_INFO("fonts", "%zu Japanese faces installed, %zu names listed", catalog.m_families.size(),
             catalog.m_names.size());
    return catalog;
}

const FontCatalog::Family* FontCatalog::FindFamily(std::string_view cp932_name) const {
    for (size_t i = 0; i < m_names.size(); ++i)
        if (SameFaceName(m_names[i], cp932_name)) return &m_families[m_name_family[i]];
    for (const Family& fam : m_families)
        for (const auto& n : fam.names)
            if (SameFaceName(n, cp932_name)) return &fam;
    return nullptr;
}

std::optional<FaceFile> FontCatalog::MatchWithFontconfig(const std::string& pattern_utf8, bool bold) const {
    FcConfig* config = Config();
    if (!config) return std::nullopt;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(pattern_utf8.c_str()));
    if (!pattern) return std::nullopt;
    if (bold) FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_BOLD);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return std::nullopt;
    std::optional<FaceFile> face;
    FcChar8* file = nullptr;
    FcBool outline = FcFalse;
    FcPatternGetBool(match, FC_OUTLINE, 0, &outline);
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file && outline &&
        PatternCoversJapanese(match)) {
        face = FaceFile{};
        face->file = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(match, FC_INDEX, 0, &face->index);
        FcChar8* family = nullptr;
        if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch)
            face->family = reinterpret_cast<const char*>(family);
        int weight = FC_WEIGHT_REGULAR;
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        face->bold = weight >= FC_WEIGHT_BOLD;
    }
    FcPatternDestroy(match);
    return face;
}

std::optional<FaceFile> FontCatalog::Resolve(std::string_view cp932_name, bool bold) {
    std::string key = std::string(cp932_name) + (bold ? "\x01" : "");
    if (auto it = m_resolved.find(key); it != m_resolved.end()) return it->second;

    auto pick = [bold](const Family& fam) { return bold && fam.bold ? *fam.bold : fam.regular; };
    std::optional<FaceFile> face;
    const std::string shown = Cp932ToUtf8(cp932_name);
    if (const Family* fam = FindFamily(cp932_name)) {
        face = pick(*fam);
    } else if (std::string_view sub = WindowsFaceSubstitute(cp932_name); !sub.empty() && FindFamily(sub)) {
        face = pick(*FindFamily(sub));
    } else {
        // FcNameParse reads '-', ':' and ',' as syntax; escape them inside the family.
        std::string escaped;
        for (char c : shown) {
            if (c == '-' || c == ':' || c == ',' || c == '\\') escaped += '\\';
            escaped += c;
        }
        if (!escaped.empty()) face = MatchWithFontconfig(escaped, bold);
        if (!face) face = MatchWithFontconfig("monospace:lang=ja", bold);
        if (!face && !m_families.empty()) face = pick(m_families.front());
        // One line per name, whichever weight asked first.
        if (m_reported.insert(std::string(cp932_name)).second) {
            if (face) LOG_INFO("fonts", "face \"%s\" is not installed; using %s", shown.c_str(), face->family.c_str());
            else LOG_ERROR("fonts", "face \"%s\" is not installed and no Japanese face is", shown.c_str());
        }
    }
    m_resolved.emplace(std::move(key), face);
    return face;
}

std::vector<WindowsFaceStandIn> FontCatalog::WindowsFaces() {
    std::vector<WindowsFaceStandIn> out;
    const auto& names = SubstituteNamesCp932();
    for (size_t i = 0; i < names.size(); ++i) {
        WindowsFaceStandIn w;
        w.name_utf8 = kSubstitutes[i].name_utf8;
        w.stand_in = kSubstitutes[i].family;
        w.package = kSubstitutes[i].package;
        w.face = Resolve(names[i]);
        w.japanese = w.face && CoversJapanese(*w.face);
        out.push_back(std::move(w));
    }
    return out;
}

bool FontCatalog::CoversJapanese(const FaceFile& face) {
    int count = 0;
    FcPattern* p = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(face.file.c_str()), face.index, nullptr, &count);
    if (!p) return false;
    const bool covers = PatternCoversJapanese(p);
    FcPatternDestroy(p);
    return covers;
}

}  // namespace platform
