// The effects test fixture.
#include "effects_fixture.h"

#include <cstring>

#include "engine/graphics/image_source.h"
#include "engine/graphics/simd.h"
#include "engine/input/clock.h"
#include "game/effects/transition_tables.h"
#include "game/task/game_task.h"

namespace effects_test {

// Gives the effects tests their pictures, their expected pixel words and a controlled engine. Rgb
// packs a colour into the same word that Px reads back, so the two compare directly in either
// format. SetUp points the engine's global clock, task context and resource reader at the
// fixture's own members, and TearDown must undo this before those members are destroyed.
std::string FormatName(PixelFormatCode code) { return std::to_string(static_cast<int>(code)); }

uint32_t Rgb(PixelFormatCode code, int r, int g, int b) {
    // The low bits are dropped, not rounded: (255, 128, 0) gives 31 << 11 | 32 << 5 | 0 = 0xFC00.
    if (code == PixelFormatCode::Rgb565) return static_cast<uint32_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
    return static_cast<uint32_t>(r << 16 | g << 8 | b);
}

std::unique_ptr<CDirectDrawSurface> MakeScreen(PixelFormatCode code, int r, int g, int b) {
    auto s = std::make_unique<CDirectDrawSurface>();
    EXPECT_EQ(s->Create(800, 600, engine::kDdsCapsSystemMemory, code), 0);
    s->Fill(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
    s->ClearDirtyRect();
    return s;
}

uint32_t Px(CDirectDrawSurface& s, int x, int y) {
    const uint8_t* row = s.GetRowAddress(y);
    if (s.GetPixelFormatCode() == PixelFormatCode::Rgb565) {
        uint16_t v;
        std::memcpy(&v, row + 2 * x, 2);
        return v;
    }
    // The top byte comes back too, so a match with Rgb needs it to be 0 in the surface.
    uint32_t v;
    std::memcpy(&v, row + 4 * x, 4);
    return v;
}

void Put(CDirectDrawSurface& s, int x, int y, uint32_t v) {
    uint8_t* row = s.GetRowAddress(y);
    if (s.GetPixelFormatCode() == PixelFormatCode::Rgb565) {
        const auto w = static_cast<uint16_t>(v);
        std::memcpy(row + 2 * x, &w, 2);
    } else {
        std::memcpy(row + 4 * x, &v, 4);
    }
}

std::vector<uint8_t> Bmp24(int w, int h, const std::vector<uint8_t>& grey) {
    // BMP rows are padded to a multiple of 4 bytes: w = 5 needs 15 bytes and takes 16.
    const uint32_t stride = (static_cast<uint32_t>(w) * 3 + 3) & ~3u;
    std::vector<uint8_t> b(54 + stride * static_cast<uint32_t>(h), 0);
    auto le32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    le32(2, static_cast<uint32_t>(b.size()));  // file size
    le32(10, 54);                              // offset of the pixels
    le32(14, 40);                              // BITMAPINFOHEADER
    le32(18, static_cast<uint32_t>(w));
    le32(22, static_cast<uint32_t>(h));  // bottom-up
    b[26] = 1;                           // planes
    b[28] = 24;                          // bits per pixel
    for (int y = 0; y < h; ++y) {
        // Row 0 of grey is the top of the picture and so goes last in the file.
        uint8_t* row = b.data() + 54 + stride * static_cast<uint32_t>(h - 1 - y);
        for (int x = 0; x < w; ++x) row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = grey[static_cast<size_t>(y) * w + x];
    }
    return b;
}

void EffectsTest::SetUp() {
    engine::SetClock(&m_clock);
    game::SetTaskContext({&m_tasks, &m_listeners});
    game::BuildTransitionTables();
    // The expected pictures are worked out with the plain path's arithmetic.
    engine::SetSimdEnabled(false);
    // The map is searched at each request, so a test can add files after SetUp; an unknown name or
    // another slot reads as a missing file.
    engine::SetResourceReader([this](const std::string& name, int slot) -> std::optional<std::vector<uint8_t>> {
        auto it = m_files.find(name);
        if (slot != engine::kImageSlot || it == m_files.end()) return std::nullopt;
        return it->second;
    });
}

void EffectsTest::TearDown() {
    m_tasks.RemoveAll();
    engine::SetResourceReader({});
    engine::ClearSimdOverride();
    game::SetTaskContext({});
    engine::SetClock(nullptr);
}

void EffectsTest::Frame() {
    m_tasks.RunPass(0);
    m_tasks.RunPass(1);
}

}  // namespace effects_test
