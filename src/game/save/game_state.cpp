// The game state snapshot: writing it, checking it whole, and rebuilding a game from it.
#include "game/save/game_state.h"
#include "game/save/game_state_snapshot.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>

#include "base/log.h"
#include "engine/platform/cp932.h"
#include "engine/platform/pixel_format.h"
#include "game/script/game_main.h"

namespace game {
using namespace snapshot;
namespace {

constexpr int kScreenW = 800, kScreenH = 600;

/// Little-endian appends.
class Writer {
public:
    explicit Writer(std::vector<uint8_t>& out) : m_out(out) {}
    void Int(int32_t v) {
        const uint32_t u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i) m_out.push_back(static_cast<uint8_t>(u >> (8 * i)));
    }
    void Double(double v) {
        uint64_t u;
        std::memcpy(&u, &v, 8);
        for (int i = 0; i < 8; ++i) m_out.push_back(static_cast<uint8_t>(u >> (8 * i)));
    }
    void Bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        m_out.insert(m_out.end(), b, b + n);
    }
    /// A text field of `n` bytes: the text cut to n - 1 bytes, NUL-filled.
    void Field(const std::string& s, std::size_t n) {
        const std::size_t len = std::min(s.size(), n - 1);
        Bytes(s.data(), len);
        m_out.insert(m_out.end(), n - len, 0);
    }
    template <class T>
    void Raw(const T& v) { Bytes(&v, sizeof v); }

private:
    std::vector<uint8_t>& m_out;
};



/// The summary under the thumbnail: speaker in 【】 and CR LF, then the page's text; cut to
/// 399 bytes without splitting a double-byte character.
std::string Summary(const MessagePage& page) {
    std::string s;
    if (page.speaker[0]) {
        s += "\x81\x79";
        s.append(page.speaker, strnlen(page.speaker, sizeof page.speaker));
        s += "\x81\x7a\r\n";
    }
    s += PageText(page);
    std::size_t n = 0;
    while (n < s.size()) {
        const std::size_t step = platform::IsCp932LeadByte(static_cast<uint8_t>(s[n])) ? 2 : 1;
        if (n + step > GameState::kSummarySize - 1) break;
        n += step;
    }
    s.resize(std::min(n, s.size()));
    return s;
}


bool ReadWeather(Reader& r, WeatherSetting& w) {
    return r.Int(w.on) && r.Int(w.power) && r.Int(w.speed) && r.Int(w.angle) && r.Int(w.randomness);
}

/// Reads the whole file into `s`; \returns a reason for refusing it, or null.
}  // namespace

const char* snapshot::ParseSnapshot(Reader& r, Snapshot& s) {
    if (!r.Skip(GameState::kScriptOffset)) return "shorter than its header";
    int32_t reserved[2];
    if (!(r.Raw(s.script) && r.Raw(s.title) && r.Int(s.tarot) && r.Int(s.position) && r.Raw(reserved) &&
          r.Raw(s.returns) && r.Raw(s.choices) && r.Raw(s.hit_name) && r.Raw(s.regions) && r.Int(s.mask_active) &&
          r.Int(s.special) && r.Int(s.appear[0]) && r.Int(s.appear[1]) && r.Int(s.current_window) &&
          r.Raw(s.windows) && r.Raw(s.choice_page)))
        return "cut short before its image layers";
    Terminate(s.script);
    Terminate(s.title);
    Terminate(s.hit_name);
    s.returns.top = std::clamp(s.returns.top, 0, 100);
    for (auto& name : s.returns.scriptName) Terminate(name);
    if (s.current_window < 0 || s.current_window >= CGameMain::kWindowCount) s.current_window = 0;

    int32_t count = 0;
    if (!r.Int(count)) return "cut short at its layer count";
    if (count < 0 || count > ImageObjects::kMaxCount || !r.Has(static_cast<std::size_t>(count) * GameState::kLayerRecordSize))
        return "a layer count the file does not hold";
    s.layers.resize(static_cast<std::size_t>(count));
    for (LayerRecord& l : s.layers) {
        int32_t spare;
        r.Raw(l.file), r.Raw(l.second), r.Int(l.rate), r.Raw(l.effects), r.Int(l.has_processed), r.Int(l.visible),
            r.Int(l.reserved), r.Int(l.kind), r.Int(l.x), r.Int(l.y), r.Int(l.priority), r.Int(l.scroll_on),
            r.Int(spare), r.Double(l.offset_x), r.Double(l.offset_y), r.Double(l.speed_x), r.Double(l.speed_y);
        Terminate(l.file);
        Terminate(l.effects.parts_file);
    }
    if (!r.Int(count)) return "cut short at its zoom count";
    if (count < 0 || count > ZoomObjects::kMaxCount || !r.Has(static_cast<std::size_t>(count) * GameState::kZoomRecordSize))
        return "a zoom count the file does not hold";
    s.zooms.resize(static_cast<std::size_t>(count));
    for (ZoomRecord& z : s.zooms) {
        r.Raw(z.effects), r.Int(z.reserved_flag), r.Int(z.visible), r.Int(z.active);
        for (ZoomRect* rect : {&z.dst, &z.src}) r.Int(rect->x), r.Int(rect->y), r.Int(rect->w), r.Int(rect->h);
        Terminate(z.effects.parts_file);
    }
    if (!r.Int(count)) return "cut short at its sound channels";
    if (count < 0 || count > GameState::kSoundChannels || !r.Has(static_cast<std::size_t>(count) * SoundChannelRecord::kSize))
        return "a sound channel count the file does not hold";
    for (int i = 0; i < count; ++i) {
        s.sounds.push_back(SoundChannelRecord::ReadFrom(r.Here()));
        r.Skip(SoundChannelRecord::kSize);
    }
    if (!(ReadWeather(r, s.rain) && ReadWeather(r, s.snow) && ReadWeather(r, s.leaves) && r.Raw(s.leaf_set)))
        return "cut short in its weather";
    for (LeafEntry& e : s.leaf_set) Terminate(e.file);

    int32_t ints = 0, strings = 0;
    if (!(r.Int(ints) && r.Int(strings))) return "cut short at its variables";
    const auto need = static_cast<std::size_t>(ints) * CVariableStore::kIntEntrySize +
                      static_cast<std::size_t>(strings) * CVariableStore::kStringEntrySize;
    if (ints < 0 || strings < 0 || !r.Has(need)) return "variable counts the file does not hold";
    s.variables = r.Here() - 8;
    s.variables_size = need + 8;
    r.Skip(need);
    if (!(r.Int(s.icons) && r.Int(s.save_from_script) && r.Raw(s.movie))) return "cut short at its end";
    Terminate(s.movie.path);
    Terminate(s.movie.extra);
    return nullptr;
}

std::vector<uint8_t> GameState::MakeThumbnail(engine::CDirectDrawSurface* screen) {
    std::vector<uint8_t> out(kThumbnailSize, 0);
    if (!screen || !screen->HasSurface()) return out;
    const auto format = screen->GetFormat();
    const int w = screen->GetWidth(), h = screen->GetHeight();
    if (!format || w < kScreenW || h < kScreenH) return out;
    const int bpp = platform::BytesPerPixel(*format);
    for (int ty = 0; ty < kThumbnailHeight; ++ty) {
        const uint8_t* row = screen->GetRowAddress(ty * kScreenH / kThumbnailHeight);
        // Rows are stored bottom-up.
        uint8_t* dst = out.data() + static_cast<std::size_t>(kThumbnailHeight - 1 - ty) * kThumbnailWidth * 3;
        for (int tx = 0; tx < kThumbnailWidth; ++tx, dst += 3) {
            uint8_t r, g, b;
            platform::ReadRgb(*format, row + static_cast<std::ptrdiff_t>(tx * kScreenW / kThumbnailWidth) * bpp, r, g, b);
            dst[0] = b, dst[1] = g, dst[2] = r;
        }
    }
    return out;
}

std::vector<uint8_t> GameState::Write(CGameMain& game, const uint8_t* thumbnail, const std::tm& when) {
    std::vector<uint8_t> out;
    out.reserve(kLayerCountOffset + 4096);
    Writer w(out);
    if (thumbnail) w.Bytes(thumbnail, kThumbnailSize);
    else out.resize(kThumbnailSize, 0);
    for (int v : {when.tm_sec, when.tm_min, when.tm_hour, when.tm_mday, when.tm_mon, when.tm_year, when.tm_wday,
                  when.tm_yday, when.tm_isdst})
        w.Int(v);

    static const MessagePage kEmptyPage{};
    MessageWindows* windows = game.m_messages;
    const int current = game.m_current_window;
    const MessagePage& current_page = windows ? windows->Page(current) : kEmptyPage;
    w.Field(Summary(current_page), kSummarySize);
    w.Field(game.m_script.name(), 32);
    w.Field(game.m_scene_title, 64);
    w.Int(0);   // the tarot screen's result: the tarot commands keep none yet
    w.Int(game.m_script.position());
    w.Int(0), w.Int(0);
    w.Raw(game.m_script.returns());
    w.Raw(game.m_choices.SaveBlock(game.m_choice_active));
    w.Field(game.m_choices.HitMaskName(), 32);
    for (int i = 0; i < Choices::kRegions; ++i) w.Raw(game.m_choices.Region(i));
    w.Int(game.m_mask_choice_active ? 1 : 0);
    w.Int(game.m_choices.IsSpecial() ? 1 : 0);
    w.Int(0), w.Int(0);   // the special list's appear counter: nothing counts it
    w.Int(current);
    for (int i = 0; i < CGameMain::kWindowCount; ++i) w.Raw(windows ? windows->Page(i) : kEmptyPage);
    w.Raw(windows ? windows->ChoicePage() : kEmptyPage);

    ImageObjects& images = game.m_scene.Images();
    w.Int(images.Count());
    for (int i = 0; i < images.Count(); ++i) {
        const ImageObject& o = *images.At(i);
        const CObjectSurface& surface = o.Surface();
        w.Field(surface.GetImageFile(), 260);
        w.Field(surface.GetImageFile(), 260);
        w.Int(surface.GetRate());
        w.Raw(o.effects);
        w.Int(o.has_processed), w.Int(o.visible), w.Int(0), w.Int(o.kind), w.Int(o.x), w.Int(o.y), w.Int(o.priority);
        const ScrollState& scroll = surface.GetScroll();
        w.Int(scroll.on), w.Int(0);
        w.Double(scroll.offset_x), w.Double(scroll.offset_y), w.Double(scroll.speed_x), w.Double(scroll.speed_y);
    }
    ZoomObjects& zooms = game.m_scene.Zooms();
    w.Int(zooms.Count());
    for (int i = 0; i < zooms.Count(); ++i) {
        const ZoomObject& z = *zooms.At(i);
        w.Raw(z.effects);
        w.Int(z.reserved_flag), w.Int(z.visible), w.Int(z.active);
        for (const ZoomRect* r : {&z.dst, &z.src}) w.Int(r->x), w.Int(r->y), w.Int(r->w), w.Int(r->h);
    }
    w.Int(kSoundChannels);
    for (const SoundChannelRecord& rec : game.m_sound.Records()) {
        uint8_t bytes[SoundChannelRecord::kSize];
        rec.WriteTo(bytes);
        w.Bytes(bytes, sizeof bytes);
    }
    for (const WeatherSetting* s : {&game.m_rain, &game.m_snow, &game.m_leaves})
        w.Int(s->on), w.Int(s->power), w.Int(s->speed), w.Int(s->angle), w.Int(s->randomness);
    w.Raw(game.m_leaf_set);
    const std::vector<uint8_t> variables = game.m_variables.WriteVariables();
    w.Bytes(variables.data(), variables.size());
    const bool icons = !game.m_hooks.system_icons_shown || game.m_hooks.system_icons_shown();
    w.Int(icons ? 1 : 0);
    w.Int(game.m_save_from_script);
    w.Raw(game.m_movie);
    return out;
}

}  // namespace game
