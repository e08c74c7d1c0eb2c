// The text engine: wrapping and the line-break rules, layout and positions, ruby, icons,
// rendering into the message area and drawing the started cells. Expected positions are
// worked out by hand from the layout rules (line gap 4 + ruby band 10 = 14 per line).
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <random>

#include "engine/graphics/pixel_conversion.h"
#include "game/message/message_text.h"
#include "message_test_support.h"
#include "support/test_support.h"

namespace game {
namespace {

using engine::CDirectDrawSurface;
using engine::PixelFormatCode;
using message_testing::BlockFonts;
using message_testing::CellsUtf8;
using message_testing::Sj;

constexpr PixelFormatCode kFormats[] = {PixelFormatCode::Rgb565, PixelFormatCode::Rgb555, PixelFormatCode::Rgb888,
                                        PixelFormatCode::Argb8888};

std::string Repeat(const char* utf8, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += utf8;
    return out;
}

// One letter per cell: F full-width, H half-width, B line break, A absorbed break, I icon.
std::string Kinds(const MessagePage& page) {
    std::string out;
    for (int i = 0; i < page.cell_count; ++i) out += "FHBAI"[page.cells[i].kind];
    return out;
}

struct Engine {
    BlockFonts fonts;
    CTextRenderer renderer;
    CMessageText text{renderer};
    std::unique_ptr<MessagePage> page = std::make_unique<MessagePage>();
    Engine() {
        renderer.Init(&fonts);
        *page = {};
    }
    void Add(const std::string& utf8) {
        const std::string s = Sj(utf8.c_str());
        text.AppendText(*page, s.data(), static_cast<int>(s.size()));
    }
};

struct WrapCase {
    const char* name;
    std::string utf8;
    std::string kinds;
    int probe;  // a cell to look at
    const char* probe_text;
    int probe_line;
    int lines;
};

TEST(MessageTextAppend, WrapsAtThirtyColumnsWithTheLineBreakRules) {
    const std::string f30(30, 'F');
    const WrapCase cases[] = {
        {"31 full-width characters wrap after the 30th", Repeat("あ", 31), f30 + "BF", 31, "あ", 1, 2},
        {"a full stop as 31st character stays on the line", Repeat("あ", 30) + "。い", f30 + "FBF", 30, "。", 0, 2},
        {"an opening bracket before the wrap moves down", Repeat("あ", 29) + "「い", std::string(29, 'F') + "BFF", 30,
         "「", 1, 2},
        {"CR LF right after a wrap makes no empty line", Repeat("あ", 30) + "\r\nい", f30 + "BAF", 32, "い", 1, 2},
        {"CR LF without a wrap breaks the line", "あ\r\nい", "FBF", 2, "い", 1, 2},
        {"a bare CR breaks the line", "あ\rい", "FBF", 2, "い", 1, 2},
        {"half-width characters count half a column", std::string(61, 'a'), std::string(60, 'H') + "BH", 61, "a", 1, 2},
        {"a closing mark after a break stays at the line end", "あ\r\n」い", "FFBF", 1, "」", 0, 2},
        {"a wrap earlier in the chunk swallows the next CR LF", Repeat("あ", 31) + "\r\nい", f30 + "BFAF", 33, "い", 1,
         2},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        e.Add(c.utf8);
        EXPECT_EQ(Kinds(*e.page), c.kinds);
        ASSERT_LT(c.probe, e.page->cell_count);
        EXPECT_EQ(e.page->cells[c.probe].text, Sj(c.probe_text));
        EXPECT_EQ(e.page->cells[c.probe].line, c.probe_line);
        EXPECT_EQ(e.page->line_count, c.lines);
    }
}

TEST(MessageTextAppend, ALoneLineFeedBreaksTheLineAsCrLfDoes) {
    const std::string text = "一行目\r\n" + Repeat("あ", 31) + "\r\n三";
    std::string lf;
    for (char c : text)
        if (c != '\r') lf += c;
    Engine crlf_page, lf_page;
    crlf_page.Add(text);
    lf_page.Add(lf);
    // The same cells, also where a wrap absorbs the break that follows it.
    EXPECT_EQ(Kinds(*lf_page.page), Kinds(*crlf_page.page));
    EXPECT_EQ(CellsUtf8(*lf_page.page), CellsUtf8(*crlf_page.page));
    EXPECT_NE(Kinds(*lf_page.page).find('A'), std::string::npos);
}

TEST(MessageTextAppend, AFullPageDropsTheRest) {
    Engine e;
    const std::string s = Sj(Repeat("あ", 401).c_str());
    const int taken = e.text.AppendText(*e.page, s.data(), static_cast<int>(s.size()));
    EXPECT_EQ(e.page->cell_count, kPageCells);
    EXPECT_LT(taken, static_cast<int>(s.size()));
    EXPECT_EQ(taken % 2, 0);  // never half a character
    // 30 characters and a break per line: the 400 cells hold 388 characters and 12 breaks.
    EXPECT_EQ(Kinds(*e.page).find('B'), 30u);
    EXPECT_EQ(CellsUtf8(*e.page), Repeat("あ", 400 - 400 / 31));

    // A lead byte without its trail byte at the end of a chunk is no character.
    Engine cut;
    const std::string half = Sj("い").substr(0, 1);
    cut.text.AppendText(*cut.page, half.data(), 1);
    EXPECT_EQ(cut.page->cell_count, 0);
}

TEST(MessageTextAppend, RubyEntriesStopAtTwenty) {
    Engine e;
    const std::string base = Sj("字"), ruby = Sj("じ");
    for (int i = 0; i < kPageRubies; ++i) {
        EXPECT_EQ(e.text.AppendRuby(*e.page, base.data(), 2, ruby.data(), 2), 1);
    }
    EXPECT_EQ(e.text.AppendRuby(*e.page, base.data(), 2, ruby.data(), 2), 0);
    EXPECT_EQ(e.page->ruby_count, kPageRubies);
    EXPECT_EQ(e.page->cell_count, kPageRubies + 1);  // the base text still goes in
    EXPECT_EQ(e.page->rubies[3].first, 3);
    EXPECT_EQ(e.page->rubies[3].last, 3);
}

TEST(MessageTextLayout, MixedSizesShareTheBottomEdgeOfTheirLine) {
    Engine e;
    e.text.SetSize(22);
    e.Add("あ");
    e.text.SetSize(16);
    e.Add("い");
    e.text.SetSize(22);
    e.Add("う\r\n");
    e.text.SetSize(16);
    e.Add("え");
    EXPECT_EQ(e.text.CellRect(*e.page, 0), (CellBox{0, 14, 22, 22}));
    EXPECT_EQ(e.text.CellRect(*e.page, 1), (CellBox{22, 20, 16, 16}));  // 14 - (16 - 22)
    EXPECT_EQ(e.text.CellRect(*e.page, 2), (CellBox{38, 14, 22, 22}));
    // The second line starts below the first (22) and two gaps of 14; it is 16 high.
    EXPECT_EQ(e.text.CellRect(*e.page, 4), (CellBox{0, 50, 16, 16}));
    EXPECT_EQ(e.page->lines[0].height, 22);
    EXPECT_EQ(e.page->lines[1].height, 16);
    EXPECT_EQ(e.page->lines[1].first, 4);
}

TEST(MessageTextLayout, AlignmentAndHomeOffset) {
    struct Case {
        const char* name;
        int align;
        int want_x;
    };
    // Three 22-pixel characters (66) in a 300-pixel area leave 234 free; home x adds 10.
    const Case cases[] = {{"left", 0, 10}, {"centre", 1, 127}, {"right", 2, 244}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        e.text.SetHome(10, 5);
        e.text.SetArea(c.align, 300, 200);
        e.Add("あいう");
        EXPECT_EQ(e.text.CellRect(*e.page, 0), (CellBox{c.want_x, 19, 22, 22}));
        EXPECT_EQ(e.text.CellRect(*e.page, 2).x, c.want_x + 44);
    }
}

TEST(MessageTextLayout, VerticalColumnsRunFromTheRight) {
    Engine e;
    e.text.SetArea(0, 600, 300);
    e.text.SetVertical(true);
    e.Add("あい\r\nう");
    EXPECT_EQ(e.text.CellRect(*e.page, 0), (CellBox{564, 0, 22, 22}));  // 600 - 22 - 14
    EXPECT_EQ(e.text.CellRect(*e.page, 1), (CellBox{564, 22, 22, 22}));
    EXPECT_EQ(e.text.CellRect(*e.page, 3), (CellBox{528, 0, 22, 22}));  // 600 - 22 - (22 + 28)
    EXPECT_EQ(e.text.GetFaceName(), "@Block");
    EXPECT_EQ(e.renderer.GetAngle(), 2700);
}

TEST(MessageTextLayout, RubyIsCentredOverItsBase) {
    Engine e;
    const std::string base = Sj("漢字"), ruby = Sj("かんじ");
    e.Add("あ");
    e.text.AppendRuby(*e.page, base.data(), 4, ruby.data(), 6);
    // Base at x 22, 44 wide; ruby 6 bytes: x = 22 + 22 + 5 * offset - 15, 10 above the base.
    EXPECT_EQ(e.text.RubyCharRect(*e.page, 0, 0), (CellBox{29, 4, 10, 10}));
    EXPECT_EQ(e.text.RubyCharRect(*e.page, 0, 4), (CellBox{49, 4, 10, 10}));
    EXPECT_EQ(e.page->rubies[0].x, 22);
}

TEST(MessageTextLayout, LinesPastTheTwentiethAreNotPlaced) {
    Engine e;
    e.Add(Repeat("あ\r\n", 21) + "い");
    EXPECT_EQ(e.page->line_count, kPageLines);
    EXPECT_EQ(e.text.CellRect(*e.page, 38).y, 19 * 22 + 20 * 14);  // "あ" of the 20th line
    EXPECT_EQ(e.text.CellRect(*e.page, 40), CellBox{});            // the 21st line
}

uint32_t PixelAt(CDirectDrawSurface& s, int x, int y) {
    return engine::LoadPixel(s.GetPixelFormatCode(),
                             s.GetRowAddress(y) + x * engine::BytesPerPixel(s.GetPixelFormatCode()));
}

TEST(MessageTextRender, ShadowOwnColourOrReadColour) {
    for (PixelFormatCode f : kFormats) {
        SCOPED_TRACE(static_cast<int>(f));
        for (bool read : {false, true}) {
            SCOPED_TRACE(read ? "read" : "unread");
            Engine e;
            CDirectDrawSurface area;
            area.Create(200, 100, engine::kDdsCapsSystemMemory, f);
            e.text.SetColor(255, 0, 0);
            e.Add("あ");
            e.text.SetColor(0, 0, 255);
            e.Add("い");
            e.text.RenderPage(*e.page, area, read, true);
            const uint32_t want0 = read ? engine::EncodeRgb(f, 0, 255, 255) : engine::EncodeRgb(f, 255, 0, 0);
            const uint32_t want1 = read ? engine::EncodeRgb(f, 0, 255, 255) : engine::EncodeRgb(f, 0, 0, 255);
            EXPECT_EQ(PixelAt(area, 11, 25), want0);
            EXPECT_EQ(PixelAt(area, 33, 25), want1);
            EXPECT_EQ(area.GetAlphaPlane().GetRow(25)[11], 255);
            // Below the first character only its shadow: black, opaque (the smoothed glyph
            // itself reaches one row past its box).
            EXPECT_EQ(PixelAt(area, 12, 37), 0u);
            EXPECT_EQ(area.GetAlphaPlane().GetRow(37)[12], 255);
            EXPECT_EQ(area.GetAlphaPlane().GetRow(60)[12], 0);  // nothing elsewhere
        }
    }
}

TEST(MessageTextRender, StartedCellsFadeInAndCompleteShowsAll) {
    Engine e;
    CDirectDrawSurface area, target;
    area.Create(200, 100, engine::kDdsCapsSystemMemory, PixelFormatCode::Argb8888);
    target.Create(300, 150, engine::kDdsCapsSystemMemory, PixelFormatCode::Argb8888);
    e.text.SetColor(255, 255, 255);
    e.Add("あい");
    e.text.RenderPage(*e.page, area, false, true);

    e.text.StartCell(*e.page, 0);
    e.text.DrawPage(*e.page, target, 50, 10, area, 255);
    EXPECT_EQ(e.page->cells[0].state, 2);
    EXPECT_EQ(e.page->cells[1].state, kCellHidden);
    const uint32_t faint = PixelAt(target, 61, 35) & 0xFF;
    EXPECT_GT(faint, 0u);
    EXPECT_LT(faint, 255u);
    EXPECT_EQ(PixelAt(target, 83, 35), 0u);  // the second cell has not started

    EXPECT_EQ(e.text.CompletePage(*e.page), 1);
    EXPECT_TRUE(e.text.IsPageShown(*e.page));
    EXPECT_EQ(e.text.CompletePage(*e.page), 0);
    target.Fill(0, 0, 0);
    e.text.DrawPage(*e.page, target, 50, 10, area, 255);
    EXPECT_EQ(PixelAt(target, 61, 35), 0xFFFFFFu);
    EXPECT_EQ(PixelAt(target, 83, 35), 0xFFFFFFu);
}

TEST(MessageTextRender, IconsScaleToTheCellAndUnknownNamesDrawNothing) {
    message_testing::PictureFiles pictures;
    pictures.files["heart.bmp"] = message_testing::SolidBmp(44, 44, 0x00C000);
    Engine e;
    const std::string table = "no,name,file\r\n1,heart,heart.bmp\r\n";
    e.text.LoadIconList([&](const char* name, int slot, std::vector<uint8_t>& out) {
        if (std::string(name) != "iconlist.csv" || slot != 3) return false;
        out.assign(table.begin(), table.end());
        return true;
    });
    e.text.AppendIcon(*e.page, "heart");
    e.text.AppendIcon(*e.page, "HEART");  // names compare exactly
    ASSERT_EQ(Kinds(*e.page), "II");
    EXPECT_EQ(e.page->cells[0].icon, 0);
    EXPECT_EQ(e.page->cells[1].icon, -1);
    CDirectDrawSurface area;
    area.Create(200, 100, engine::kDdsCapsSystemMemory, PixelFormatCode::Rgb888);
    e.text.RenderPage(*e.page, area, false, true);
    // Bilinear scaling keeps the hue; its rounding may lose a little of the level.
    const uint32_t icon = PixelAt(area, 11, 25);
    EXPECT_EQ(icon & 0xFF00FFu, 0u);
    EXPECT_GT(icon >> 8 & 0xFF, 0xA0u);
    EXPECT_GT(area.GetAlphaPlane().GetRow(25)[11], 0);
    EXPECT_EQ(area.GetAlphaPlane().GetRow(25)[33], 0);
}

TEST(MessageTextHit, ChoiceItemUnderThePoint) {
    Engine e;
    e.Add("はい\r\n");
    e.Add("いいえ\r\n");
    e.page->items[0] = {1, 0, 3, {}};
    e.page->items[1] = {1, 3, 7, {}};
    // Line 0 at y 14, line 1 at y 22 + 28 = 50; the page lies at (100, 200).
    EXPECT_EQ(e.text.HitItem(*e.page, 105, 215, 100, 200), 0);
    EXPECT_EQ(e.text.HitItem(*e.page, 130, 260, 100, 200), 1);
    EXPECT_EQ(e.text.HitItem(*e.page, 150, 220, 100, 200), -1);  // past the text of item 0
    EXPECT_EQ(e.text.HitItem(*e.page, 105, 240, 100, 200), -1);  // the gap between the lines
}

// Japanese prose with CR and with CR LF line ends: every character arrives whole and in
// order, and both files lay out the same.
TEST(MessageTextProse, ShiftJisSamplesKeepEveryCharacter) {
    const auto dir = testing_support::TestDataDir("docdiff");
    if (dir.empty()) GTEST_SKIP() << "docdiff test data not unpacked";
    const auto examples = dir / "usr/share/doc/docdiff/examples";
    for (const char* stem : {"01", "02"}) {
        SCOPED_TRACE(stem);
        auto read = [&](const char* ext) {
            std::ifstream in(examples / (std::string(stem) + ".ja.sjis." + ext), std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        };
        const std::string cr = read("cr"), crlf = read("crlf");
        ASSERT_FALSE(cr.empty());
        std::string plain;
        for (char c : crlf) {
            if (c != '\r' && c != '\n') plain += c;
        }
        Engine a, b, joined;
        a.text.AppendText(*a.page, cr.data(), static_cast<int>(cr.size()));
        b.text.AppendText(*b.page, crlf.data(), static_cast<int>(crlf.size()));
        EXPECT_EQ(Kinds(*a.page), Kinds(*b.page));
        EXPECT_EQ(CellsUtf8(*a.page), platform::Cp932ToUtf8(plain));
        EXPECT_EQ(CellsUtf8(*b.page), platform::Cp932ToUtf8(plain));
        // Joined three times without line ends the text wraps, and still loses nothing.
        const std::string three = plain + plain + plain;
        joined.text.AppendText(*joined.page, three.data(), static_cast<int>(three.size()));
        EXPECT_GT(joined.page->line_count, 1);
        EXPECT_EQ(CellsUtf8(*joined.page), platform::Cp932ToUtf8(three));
        for (int i = 0; i < joined.page->cell_count; ++i) {
            const MessageCell& c = joined.page->cells[i];
            if (c.kind == 0) {
                EXPECT_EQ(std::strlen(c.text), 2u) << "cell " << i;
            }
        }
    }
}

// Pages come back from save files: whatever bytes they hold, using them stays in bounds.
TEST(MessagePageRecord, DamagedPagesAreMadeSafe) {
    std::mt19937 random(12345);
    Engine e;
    CDirectDrawSurface area, target;
    area.Create(120, 90, engine::kDdsCapsSystemMemory, PixelFormatCode::Rgb565);
    target.Create(120, 90, engine::kDdsCapsSystemMemory, PixelFormatCode::Rgb565);
    for (int round = 0; round < 40; ++round) {
        auto* bytes = reinterpret_cast<uint8_t*>(e.page.get());
        for (size_t i = 0; i < sizeof(MessagePage); ++i) bytes[i] = static_cast<uint8_t>(random());
        if (round % 2) e.page->cell_count = static_cast<int32_t>(random() % 500);
        SanitizePage(*e.page);
        EXPECT_TRUE(SanitizePage(*e.page));  // a second pass finds nothing left to mend
        ASSERT_LE(e.page->cell_count, kPageCells);
        ASSERT_LE(e.page->line_count, kPageLines);
        e.text.RenderPage(*e.page, area, false, true);
        e.text.DrawPage(*e.page, target, -7, 3, area, 200);
        e.text.HitItem(*e.page, 10, 10, 0, 0);
        PageText(*e.page);
        e.text.Layout(*e.page);
        const std::string more = Sj("続き");
        e.text.AppendText(*e.page, more.data(), static_cast<int>(more.size()));
    }
}

}  // namespace
}  // namespace game
