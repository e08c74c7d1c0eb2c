// The catalogue of installed Japanese faces (through fontconfig) and the resolution of the
// face names a game asks for, Windows names included, to font files.
#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// A face on disk.
struct FaceFile {
    std::string file;    // path of the font file
    int index = 0;       // face index inside the file
    std::string family;  // fontconfig's family name (UTF-8), for logs and tests
    bool bold = false;   // the face is a bold design (no emboldening needed)
};

/// The family name (as fontconfig knows it) that stands in for a Windows face name given in
/// CP932 ("ＭＳ ゴシック" and "MS Gothic" -> "IPAGothic"); empty for any other name. Names
/// compare without regard to ASCII case, as face names do.
std::string_view WindowsFaceSubstitute(std::string_view cp932_name);

/// A Windows face name and the face that stands for it on this system.
struct WindowsFaceStandIn {
    std::string name_utf8;         // as the game's platform spelled it
    std::string stand_in;          // the family meant to stand in ("IPAGothic")
    std::string package;           // the Debian package that installs that family
    std::optional<FaceFile> face;  // what the name resolves to; nothing without a Japanese face
    bool japanese = false;         // the face has Japanese (U+3042)
};

class FontCatalog {
public:
    /// Scans the installed scalable faces that cover Japanese. With fontconfig unusable the
    /// catalogue is empty (logged).
    static FontCatalog Scan();
    /// Begins reading fontconfig's configuration on a thread of its own, so that the first
    /// Scan (or match) waits less or not at all. Main thread only; later calls do nothing.
    static void BeginLoading();

    /// Face names in CP932 in a stable order: first the Windows names whose stand-in is
    /// installed, in the order of the substitution table, then every installed Japanese
    /// family under its Japanese name (its first name when it has none), sorted by bytes.
    const std::vector<std::string>& names() const { return m_names; }

    /// The face for a name without the "@": a catalogue name or any family name of an
    /// installed Japanese face, a Windows name through the substitution table, then
    /// fontconfig's best match when that covers Japanese (U+3042), then fontconfig's
    /// "monospace:lang=ja", then the first catalogue face. Nothing when no Japanese face is
    /// installed at all. Each name that needs a fallback is logged once.
    /// With `bold`, the family's bold face when it has one (else its regular face, whose
    /// `bold` stays false so that the caller emboldens it).
    std::optional<FaceFile> Resolve(std::string_view cp932_name, bool bold = false);

    /// Every Windows face name of the substitution table, in its order, resolved as the game
    /// resolves it.
    std::vector<WindowsFaceStandIn> WindowsFaces();

    /// True when the face file has a glyph for U+3042 (HIRAGANA LETTER A).
    static bool CoversJapanese(const FaceFile& face);

private:
    struct Family {
        std::vector<std::string> names;  // every family name of the face, CP932
        FaceFile regular;
        std::optional<FaceFile> bold;
    };

    const Family* FindFamily(std::string_view cp932_name) const;
    std::optional<FaceFile> MatchWithFontconfig(const std::string& pattern_utf8, bool bold) const;

    std::vector<Family> m_families;
    std::vector<std::string> m_names;
    std::vector<size_t> m_name_family;  // index into m_families of each entry of m_names
    std::map<std::string, std::optional<FaceFile>> m_resolved;
    std::set<std::string> m_reported;  // names whose fallback was logged
};

}  // namespace platform
