// The screens test fixture.
#include "screens_fixture.h"

#include <cstring>

#include "engine/graphics/blit/blit_tables.h"
#include "engine/graphics/image_source.h"
#include "engine/graphics/simd.h"
#include "engine/graphics/surface_registry.h"
#include "engine/input/clock.h"
#include "game/task/game_task.h"

namespace screens_test {

// Both vectors hold w * h entries, top row first, and neither size is checked. A row is w * 4
// bytes, already a multiple of four, so the format needs no padding between rows.
std::vector<uint8_t> Bmp32(int w, int h, const std::vector<uint32_t>& rgb, const std::vector<uint8_t>& alpha) {
    const uint32_t image = static_cast<uint32_t>(w * h * 4);
    std::vector<uint8_t> b(54 + image, 0);
    // Writes the low byte first, as BMP headers want, whatever the byte order of the host.
    auto le32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    le32(2, static_cast<uint32_t>(b.size()));  // file size
    le32(10, 54);                              // offset of the pixels
    le32(14, 40);                              // BITMAPINFOHEADER
    le32(18, static_cast<uint32_t>(w));
    le32(22, static_cast<uint32_t>(h));  // positive: bottom-up rows
    b[26] = 1;                           // planes
    b[28] = 32;                          // bits per pixel
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            // Rows are stored from the bottom up: in a 200 x 40 picture, y = 0 goes to stored row
            // 39, which starts at byte 54 + 39 * 200 * 4 = 31254.
            uint8_t* p = b.data() + 54 + (static_cast<size_t>(h - 1 - y) * w + x) * 4;
            p[0] = static_cast<uint8_t>(rgb[i]);        // blue
            p[1] = static_cast<uint8_t>(rgb[i] >> 8);   // green
            p[2] = static_cast<uint8_t>(rgb[i] >> 16);  // red
            p[3] = alpha[i];
        }
    return b;
}

std::vector<uint8_t> SolidBmp(int w, int h, uint32_t rgb) {
    const size_t n = static_cast<size_t>(w) * h;
    return Bmp32(w, h, std::vector<uint32_t>(n, rgb), std::vector<uint8_t>(n, 255));
}

void ScreensTest::SetUp() {
    // The engine keeps pointers to this fixture's own members from here on, so TearDown has to
    // take each of them back before the members die.
    engine::SetClock(&m_clock);
    engine::BuildBlitTables();
    // Expected colours are worked out with the plain path's arithmetic.
    engine::SetSimdEnabled(false);
    engine::SurfaceRegistry::SetPixelFormatCode(engine::PixelFormatCode::Argb8888);
    game::SetTaskContext({&m_tasks, &m_listeners});
    engine::SetProcessMouse(&m_mouse);
    m_listeners.Hook(&m_mouse);
    // Looks in m_files at the time of the call, so a test can add pictures after SetUp. Another
    // slot or an unknown name gives no data.
    engine::SetResourceReader([this](const std::string& name, int slot) -> std::optional<std::vector<uint8_t>> {
        auto it = m_files.find(name);
        if (slot != engine::kImageSlot || it == m_files.end()) return std::nullopt;
        return it->second;
    });
    ASSERT_EQ(m_back.Create(800, 600, engine::kDdsCapsSystemMemory, engine::PixelFormatCode::Argb8888), 0);
    FillBack(kWhite);
}

void ScreensTest::TearDown() {
    // The tasks go first, while the clock, the mouse and the picture reader are still in place for
    // them.
    m_tasks.RemoveAll();
    engine::SetResourceReader({});
    engine::SetProcessMouse(nullptr);
    engine::ClearSimdOverride();
    game::SetTaskContext({});
    engine::SetClock(nullptr);
}

void ScreensTest::Frame() {
    m_tasks.RunPass(0);
    m_tasks.RunPass(1);
}

void ScreensTest::MoveTo(int x, int y) { Send(platform::WM_MOUSEMOVE, 0, platform::MakeLParam(x, y)); }

uint32_t ScreensTest::Pixel(int x, int y) {
    // Reads four bytes per pixel, so it only fits a 32-bit back buffer; the mask drops the alpha
    // byte. The coordinates are not checked.
    uint32_t v;
    std::memcpy(&v, m_back.GetRowAddress(y) + 4 * x, 4);
    return v & 0xFFFFFF;
}

void ScreensTest::FillBack(uint32_t rgb) {
    m_back.Fill(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb));
    m_back.ClearDirtyRect();
}

}  // namespace screens_test
