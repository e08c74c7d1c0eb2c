// The fonts as the player sees them.
#include "game/app/font_list.h"

#include <set>
#include <vector>

#include "engine/platform/fonts/font_catalog.h"

namespace game {
namespace {

constexpr size_t kNameColumns = 18;  // "ＭＳ Ｐゴシック" takes 16

// Columns a UTF-8 text takes in a terminal: two for the wide characters of Japanese.
size_t Columns(const std::string& utf8) {
    size_t columns = 0;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte alone decides the length; continuation bytes are not checked. "ＭＳ 明朝" is
        // four three-byte characters and a space, so 4 * 2 + 1 = 9 columns.
        const size_t bytes = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        columns += bytes >= 3 ? 2 : 1;
        // A sequence cut short at the end carries i past the size, and the < test still ends the
        // loop.
        i += bytes;
    }
    return columns;
}

std::string PadTo(const std::string& utf8, size_t columns) {
    const size_t used = Columns(utf8);
    // The comparison keeps the unsigned subtraction from wrapping. With 9 of 18 columns used it
    // adds 9 spaces; a text that fills or overruns the column still gets one.
    return utf8 + std::string(used < columns ? columns - used : 1, ' ');
}

}  // namespace

std::string NoJapaneseFontText() {
    return "日本語のフォントが見つかりません（ＭＳ ゴシック、ＭＳ 明朝の代わりの IPA ゴシック、IPA 明朝）。"
           "文字は表示されません。fonts-ipafont-gothic と fonts-ipafont-mincho を入れてください。\n"
           "No Japanese font is installed (IPA Gothic and IPA Mincho stand in for MS Gothic and MS Mincho), "
           "so no text can be shown. Install the packages fonts-ipafont-gothic and fonts-ipafont-mincho.";
}

std::string FontListText() {
    platform::FontCatalog catalog = platform::FontCatalog::Scan();
    const std::vector<platform::WindowsFaceStandIn> faces = catalog.WindowsFaces();
    // The extra 2 matches the indent of the rows below, so the second column lines up.
    std::string out = PadTo("Windows face", kNameColumns + 2) + "the face that stands for it here\n";
    std::set<std::string> missing;  // packages of stand-ins that are not installed
    bool any = false;
    for (const auto& w : faces) {
        std::string line = "  " + PadTo(w.name_utf8, kNameColumns);
        if (!w.face) {
            line += "none";
        } else {
            any = true;
            line += w.face->family + "  " + w.face->file + (w.japanese ? "  (Japanese)" : "  (no Japanese)");
        }
        if (!w.face || w.face->family != w.stand_in) {
            line += "; " + w.stand_in + " is not installed";
            // Faces that share a package add it once.
            missing.insert(w.package);
        }
        out += line + "\n";
    }
    // With no face at all, the fixed message already names the packages, so the collected list is
    // left out.
    if (!any) {
        out += "\n" + NoJapaneseFontText() + "\n";
    } else if (!missing.empty()) {
        out += "\nThe faces meant to stand in come with:";
        for (const std::string& p : missing) out += " " + p;
        out += "\n";
    }
    return out;
}

}  // namespace game
