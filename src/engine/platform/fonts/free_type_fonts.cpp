// Monochrome glyphs through FreeType, vertical alternates through HarfBuzz, and a cache of
// rasterised glyphs. FreeType's own cache subsystem is not used: in the FreeType of Debian 12
// it leaves part of its manager's memory uninitialised, so that with a heap that hands out
// used memory it may never hit.
#include "engine/platform/fonts/free_type_fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "base/log.h"
#include "engine/platform/cp932.h"

namespace platform {
namespace {

// Turns a request (face name, weight, height, escapement, character code) into a bitmap of 0/1
// bytes placed against a reference point. RasterizeGlyph resolves the name to a loaded face, looks
// in the cache under a packed key, and on a miss has Render produce the glyph, then turns it by
// quarters. Faces are opened on first use and kept until the service is destroyed. The last
// resolved name, the char size set on a face and the cache are state changed by drawing, and no
// lock guards them here. A returned pointer belongs to the service and may die at a later call.
constexpr int kDefaultHeight = 16;
constexpr int kMaxHeight = 1024;

struct LoadedFace {
    FT_Face ft = nullptr;
    hb_font_t* hb = nullptr;
    bool bold_design = false;
    // FreeType keeps the size in the face object, so the memory of it sits beside the face.
    // Computed sizes are not negative, so -1 forces the first FT_Set_Char_Size.
    FT_F26Dot6 size26 = -1;  // the char size last set on ft
};

// Rotates a bitmap by quarter turns counter-clockwise on screen (y grows downwards), around
// the reference point: one turn takes pixel (x, y) to (y, -x - 1).
GlyphBitmap Rotate(const GlyphBitmap& in, int quarter_turns) {
    // The double modulo brings negative turns into 0..3: -1 gives (-1 + 4) % 4 = 3.
    const int q = ((quarter_turns % 4) + 4) % 4;
    if (q == 0 || in.empty()) return in;
    GlyphBitmap out;
    const int w = in.width, h = in.height;
    if (q == 2) {
        out.width = w, out.height = h;
        out.left = -in.left - w, out.top = -in.top - h;
    } else {
        out.width = h, out.height = w;
        // The new box follows from moving its edge pixels by the formula above. For one turn with
        // left 1 and width 3, the columns x = 1..3 become rows -2..-4, so top is -1 - 3 = -4. The
        // column i = 0 then lands in row oj = 2, which is -4 + 2 = -2 as the formula asks.
        out.left = q == 1 ? in.top : -in.top - h;
        out.top = q == 1 ? -in.left - w : in.left;
    }
    out.bits.assign(static_cast<size_t>(w) * h, 0);
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            int oi, oj;
            if (q == 1) oi = j, oj = w - 1 - i;
            else if (q == 2) oi = w - 1 - i, oj = h - 1 - j;
            else oi = h - 1 - j, oj = i;
            out.bits[static_cast<size_t>(oj) * out.width + oi] = in.bits[static_cast<size_t>(j) * w + i];
        }
    }
    return out;
}

// The glyph FreeType rendered into the slot, as 0/1 bytes.
GlyphBitmap FromSlot(FT_GlyphSlot slot, int baseline) {
    GlyphBitmap out;
    const FT_Bitmap& bm = slot->bitmap;
    out.width = static_cast<int>(bm.width);
    out.height = static_cast<int>(bm.rows);
    out.left = slot->bitmap_left;
    // FreeType measures bitmap_top upwards from the baseline, while the output counts rows
    // downwards from the top of the cell, hence the subtraction.
    out.top = baseline - slot->bitmap_top;
    out.bits.assign(static_cast<size_t>(out.width) * out.height, 0);
    for (int y = 0; y < out.height; ++y) {
        // The pitch is signed and may differ from the width, since rows can be padded. The cast
        // keeps the product signed.
        const uint8_t* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
        uint8_t* dst = out.bits.data() + static_cast<size_t>(y) * out.width;
        for (int x = 0; x < out.width; ++x) {
            // Mono rows hold eight pixels a byte with the leftmost in the highest bit: x = 10 is
            // byte 1, shifted right by 7 - 2 = 5.
            if (bm.pixel_mode == FT_PIXEL_MODE_MONO) dst[x] = (row[x >> 3] >> (7 - (x & 7))) & 1;
            else dst[x] = row[x] >= 128 ? 1 : 0;
        }
    }
    // A blank glyph (a space) has nothing to draw, whatever box FreeType gave it.
    if (std::find(out.bits.begin(), out.bits.end(), 1) == out.bits.end()) out = GlyphBitmap{};
    return out;
}

}  // namespace

struct FreeTypeFonts::Impl {
    FT_Library library = nullptr;
    FontCatalog catalog;
    std::vector<std::string> vertical_names;
    std::vector<LoadedFace> faces;
    // Parallel to faces: LoadFace appends to both together, so an index found here is valid there.
    std::vector<std::pair<std::string, int>> face_keys;  // file and index of each loaded face
    // The face chosen for the last name asked for, so that a run of glyphs resolves once.
    std::string last_name;
    bool last_bold = false;
    int last_face = -1;
    bool last_embolden = false;
    // Callers hold pointers to the values. Rehashing an unordered_map does not move its elements,
    // so such a pointer lasts until the cache is cleared.
    std::unordered_map<uint64_t, GlyphBitmap> cache;
    bool cache_enabled = true;
    GlyphBitmap uncached;  // the last glyph when the cache is off
    bool reported_no_face = false;
    bool reported_height = false;

    ~Impl() {
        // Faces go before the library, because FT_Done_FreeType also destroys the faces it still
        // owns and a later FT_Done_Face would touch freed memory.
        for (LoadedFace& f : faces) {
            if (f.hb) hb_font_destroy(f.hb);
            if (f.ft) FT_Done_Face(f.ft);
        }
        if (library) FT_Done_FreeType(library);
    }

    // Index of the loaded face for the file, loading it on first use; -1 on failure.
    int LoadFace(const FaceFile& file) {
        for (size_t i = 0; i < face_keys.size(); ++i)
            if (face_keys[i].first == file.file && face_keys[i].second == file.index) return static_cast<int>(i);
        LoadedFace f;
        if (FT_New_Face(library, file.file.c_str(), file.index, &f.ft) != 0) {
            LOG_ERROR("fonts", "cannot open the font file %s", file.file.c_str());
            return -1;
        }
        FT_Select_Charmap(f.ft, FT_ENCODING_UNICODE);
        f.bold_design = file.bold || (f.ft->style_flags & FT_STYLE_FLAG_BOLD);
        // HarfBuzz reads the file on its own, apart from the FT_Face. If that fails hb stays null
        // and the face still draws, with ordinary glyphs in vertical text.
        if (hb_blob_t* blob = hb_blob_create_from_file_or_fail(file.file.c_str())) {
            hb_face_t* face = hb_face_create(blob, static_cast<unsigned>(file.index));
            f.hb = hb_font_create(face);
            // The font holds a reference to the face, and the face one to the blob, so dropping
            // the local references leaves f.hb as the owner of the chain.
            hb_face_destroy(face);
            hb_blob_destroy(blob);
        }
        faces.push_back(f);
        face_keys.emplace_back(file.file, file.index);
        return static_cast<int>(faces.size() - 1);
    }

    // The glyph index of the character's vertical form, or 0 when the face has none.
    unsigned VerticalGlyph(LoadedFace& f, char32_t cp) {
        if (!f.hb) return 0;
        hb_buffer_t* buf = hb_buffer_create();
        const uint32_t text = cp;
        hb_buffer_add_utf32(buf, &text, 1, 0, 1);
        // The guess fills in the script from the character. It must come before the explicit
        // direction and language, which replace what it guessed for those two.
        hb_buffer_guess_segment_properties(buf);
        hb_buffer_set_direction(buf, HB_DIRECTION_TTB);
        hb_buffer_set_language(buf, hb_language_from_string("ja", -1));
        const hb_feature_t vert = {HB_TAG('v', 'e', 'r', 't'), 1, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END};
        hb_shape(f.hb, buf, &vert, 1);
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
        // A character that shapes to several glyphs has no single index to return, so it counts as
        // 0 and Render falls back to the character map.
        const unsigned glyph = count == 1 ? info[0].codepoint : 0;
        hb_buffer_destroy(buf);
        return glyph;
    }

    std::optional<GlyphBitmap> Render(LoadedFace& f, bool embolden, bool upright, int height, char32_t cp) {
        unsigned glyph = upright ? VerticalGlyph(f, cp) : 0;
        if (glyph == 0) glyph = FT_Get_Char_Index(f.ft, cp);
        // Index 0 is the missing-glyph box of the font; a character the face lacks is reported as
        // not drawable instead.
        if (glyph == 0) return std::nullopt;

        FT_Long asc = f.ft->ascender, desc = f.ft->descender;
        // Without a usable ascent and descent the em square serves as the cell, all of it above
        // the baseline.
        if (asc - desc <= 0) asc = f.ft->units_per_EM, desc = 0;
        const FT_Long cell = asc - desc;
        // Picks the em size at which ascent plus descent fill the requested height, in 1/64 pixel
        // and rounded. With 1000 units per em, ascent 1000, descent -200 and height 24, the cell
        // is 1200 units and the size (1536000 + 600) / 1200 = 1280, an em of 20 pixels. At 72 dpi
        // a point equals a pixel.
        const FT_F26Dot6 size26 = (static_cast<FT_Long>(height) * 64 * f.ft->units_per_EM + cell / 2) / cell;
        if (size26 != f.size26) {
            if (FT_Set_Char_Size(f.ft, 0, size26, 72, 72) != 0) return std::nullopt;
            f.size26 = size26;
        }
        // Embedded bitmaps are skipped because the emboldening and the format check below need an
        // outline.
        if (FT_Load_Glyph(f.ft, glyph, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO) != 0) return std::nullopt;
        FT_GlyphSlot slot = f.ft->glyph;
        if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return std::nullopt;
        if (embolden) {
            FT_BBox before, after;
            FT_Outline_Get_CBox(&slot->outline, &before);
            // In 1/64 pixel: an em of 20 pixels gives 53, raised to 64 or one pixel; an em of 48
            // gives 128, two pixels.
            const FT_Pos strength = std::max<FT_Pos>(64, f.ft->size->metrics.x_ppem * 64 / 24);
            FT_Outline_EmboldenXY(&slot->outline, strength, 0);
            FT_Outline_Get_CBox(&slot->outline, &after);
            // Puts the left edge back where it was. The shift is rounded to whole pixels, so that
            // stems hinted to the pixel grid stay on it.
            FT_Outline_Translate(&slot->outline, (before.xMin - after.xMin + 32) & ~63, 0);
        }
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return std::nullopt;
        // The ascent's share of the height, rounded to the nearest row. In the example above it is
        // (48000 + 1200) / 2400 = 20, so the baseline lies 20 rows below the top.
        const int baseline = static_cast<int>((2 * height * asc + cell) / (2 * cell));
        GlyphBitmap out = FromSlot(slot, baseline);
        // Centres the advance in a column as wide as the cell is tall: height 24 and an advance of
        // 20 pixels move the glyph right by 2.
        if (upright) out.left += (height - static_cast<int>((slot->advance.x + 32) >> 6)) / 2;
        return out;
    }
};

std::unique_ptr<Fonts> CreateSystemFonts() {
    std::unique_ptr<Fonts> fonts = FreeTypeFonts::Create();
    if (fonts) return fonts;
    // Without FreeType a service with no faces keeps the callers on one path.
    struct NoFonts final : Fonts {
        std::vector<std::string> none;
        const std::vector<std::string>& HorizontalFaces() const override { return none; }
        const std::vector<std::string>& VerticalFaces() const override { return none; }
        const GlyphBitmap* RasterizeGlyph(const GlyphRequest&) override { return nullptr; }
    };
    return std::make_unique<NoFonts>();
}

void PrepareSystemFonts() { FontCatalog::BeginLoading(); }

std::unique_ptr<FreeTypeFonts> FreeTypeFonts::Create() {
    auto impl = std::make_unique<Impl>();
    if (FT_Init_FreeType(&impl->library) != 0) {
        LOG_ERROR("fonts", "FreeType could not be initialised; no text will be drawn");
        // Cleared so that the destructor of Impl does not shut down a library that never started.
        impl->library = nullptr;
        return nullptr;
    }
    impl->catalog = FontCatalog::Scan();
    for (const auto& name : impl->catalog.names()) impl->vertical_names.push_back("@" + name);
    return std::unique_ptr<FreeTypeFonts>(new FreeTypeFonts(std::move(impl)));
}

FreeTypeFonts::FreeTypeFonts(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
FreeTypeFonts::~FreeTypeFonts() = default;

const std::vector<std::string>& FreeTypeFonts::HorizontalFaces() const { return m_impl->catalog.names(); }
const std::vector<std::string>& FreeTypeFonts::VerticalFaces() const { return m_impl->vertical_names; }
FontCatalog& FreeTypeFonts::catalog() { return m_impl->catalog; }

// Switching the cache off frees the cached glyphs, so pointers handed out from it earlier become
// invalid.
void FreeTypeFonts::SetCacheEnabled(bool on) {
    m_impl->cache_enabled = on;
    if (!on) m_impl->cache.clear();
}

const GlyphBitmap* FreeTypeFonts::RasterizeGlyph(const GlyphRequest& request) {
    Impl& m = *m_impl;
    const int height = request.height == 0 ? kDefaultHeight : request.height;
    if (height < 0 || height > kMaxHeight) {
        if (!m.reported_height) LOG_WARN("fonts", "glyph height %d is out of range; not drawn", request.height);
        m.reported_height = true;
        return nullptr;
    }
    std::string_view name = request.face;
    const bool vertical = !name.empty() && name[0] == '@';
    if (vertical) name.remove_prefix(1);
    const bool bold = request.weight >= 600;
    // The name is compared without its "@", so the horizontal and vertical forms of a face share
    // one resolution. On failure the remembered values stay as they were and still describe the
    // earlier face.
    if (m.last_face < 0 || m.last_bold != bold || name != m.last_name) {
        std::optional<FaceFile> file = m.catalog.Resolve(name, bold);
        const int face = file ? m.LoadFace(*file) : -1;
        if (face < 0) {
            if (!m.reported_no_face) LOG_ERROR("fonts", "no Japanese face can be loaded; text is not drawn");
            m.reported_no_face = true;
            return nullptr;
        }
        m.last_name.assign(name);
        m.last_bold = bold;
        m.last_face = face;
        m.last_embolden = bold && !m.faces[face].bold_design;
    }

    // Escapement counts tenths of a degree, and anything between quarter turns is cut towards
    // zero: 2700 gives 3, -900 gives 3, 450 gives 0.
    const int turns = ((request.escapement / 900) % 4 + 4) % 4;
    const bool upright = vertical && request.code > 0xFF;
    // Whatever changes the pixels must be in the key. The code starts at bit 0, the height at 16
    // (1024 needs 11 bits), the turns take bits 32 and 33, then come upright, embolden and the
    // face index from 36 up. A new property needs bits of its own.
    const uint64_t key = static_cast<uint64_t>(m.last_face) << 36 | static_cast<uint64_t>(m.last_embolden) << 35 |
                         static_cast<uint64_t>(upright) << 34 | static_cast<uint64_t>(turns) << 32 |
                         static_cast<uint64_t>(height) << 16 | request.code;
    if (m.cache_enabled)
        if (auto it = m.cache.find(key); it != m.cache.end()) return &it->second;

    GlyphBitmap glyph;  // control characters draw nothing
    const char32_t cp = Cp932CharToUtf32(request.code);
    if (cp == 0xFFFD) return nullptr;
    if (cp >= 0x20) {
        std::optional<GlyphBitmap> rendered = m.Render(m.faces[m.last_face], m.last_embolden, upright, height, cp);
        if (!rendered) return nullptr;
        glyph = std::move(*rendered);
        if (upright) {
            // Upright in its column, the glyph lies on its side in the text frame.
            glyph = Rotate(glyph, 1);
            // The turn maps x to row -x - 1, above the reference point; adding the height brings
            // it back into the cell. In a cell of 24, x = 2 goes to -3 and then to 21. With
            // escapement 2700 three more turns follow, which makes four and leaves the glyph
            // upright.
            glyph.top += height;
        }
        glyph = Rotate(glyph, turns);
    }
    if (!m.cache_enabled) {
        m.uncached = std::move(glyph);
        // Overwritten by the next call, so the caller must finish with the bitmap or copy it
        // first.
        return &m.uncached;
    }
    // Clearing happens before the insertion, so the new entry survives, while pointers from
    // earlier calls do not.
    if (m.cache.size() >= kCacheLimit) m.cache.clear();
    return &m.cache.emplace(key, std::move(glyph)).first->second;
}

}  // namespace platform
