// The movie player.
#include "game/movie/movie_dx_show.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "base/log.h"
#include "engine/graphics/image_source.h"
#include "engine/graphics/surface_registry.h"
#include "engine/input/clock.h"
#include "engine/platform/cp932.h"
#include "engine/platform/messages.h"
#include "game/movie/movie_mask.h"
#include "game/resources/definition_table.h"

namespace game {
namespace {

// Decodes a movie into a private frame surface and copies that each pass to a target surface or
// the back buffer, timed by the sound object's clock. Play opens the stream, sizes the surfaces,
// then starts the task and the sound; from there Step, the task's callback, decodes, copies and
// looks for the end. A non-null m_stream is what counts as playing, and Stop, Pause, Resume and
// Step return at once without it. A click on the logo only sets m_finished, which the next Step
// turns into a Stop.
constexpr const char* kChannel = "movie";
constexpr int kScreenWidth = 800, kScreenHeight = 600;

// An empty file gives an empty vector; nullopt means that it could not be opened or that reading
// failed.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

}  // namespace

CMovieDxShow::CMovieDxShow()
    : CGameTask("CMovieDxShow", platform::Utf8ToCp932("CMovieDxShow::【ムービー】")), m_consumer(*this) {
    SetCallback(1, &CMovieDxShow::Step);
}

CMovieDxShow::~CMovieDxShow() {
    Close();
    // Stop merely requests the unhooking; here the consumer is about to be destroyed with the
    // player, so it is removed directly.
    if (GetTaskContext().listeners) GetTaskContext().listeners->Remove(&m_consumer);
}

const platform::Clock& CMovieDxShow::GetClock() const {
    return m_services.clock ? *m_services.clock : engine::GetClock();
}

// The first known format wins: the target's, the back buffer's, the registry's, then Argb8888.
engine::PixelFormatCode CMovieDxShow::FrameFormat(engine::CDirectDrawSurface* target) const {
    using engine::PixelFormatCode;
    PixelFormatCode code = PixelFormatCode::None;
    if (target && target->HasSurface()) code = target->GetPixelFormatCode();
    if (code == PixelFormatCode::None && m_services.back_buffer) code = m_services.back_buffer->GetPixelFormatCode();
    if (code == PixelFormatCode::None) code = engine::SurfaceRegistry::GetPixelFormatCode();
    return code == PixelFormatCode::None ? PixelFormatCode::Argb8888 : code;
}

void CMovieDxShow::ShowBox(const std::string& shown_path, const char* utf8_text, const char* caption) {
    const std::string text = platform::Utf8ToCp932(utf8_text);
    LOG_WARN(kChannel, "%s: %s", shown_path.c_str(), utf8_text);
    if (m_services.message_box) m_services.message_box(text, caption, platform::MB_OK | platform::MB_ICONERROR);
}

int CMovieDxShow::Play(const char* cp932_path, int draw_to_screen, engine::CDirectDrawSurface* target) {
    if (m_services.movie_enabled && !m_services.movie_enabled()) {
        // Setting the flag lets a caller that waits for the end go on as if the movie had been
        // shown.
        m_finished = 1;
        return 0;
    }
    const std::string name = cp932_path ? cp932_path : "";
    const std::filesystem::path disk = m_services.game_folder / engine::DiskPathOf(name);
    const std::string shown = platform::Cp932ToUtf8(name);
    constexpr const char* kNotFound = "ムービーファイルが見当たりません。";
    constexpr const char* kInitError = "ムービー再生で初期化エラーが発生しました。";

    platform::MovieOpenResult opened;
    const bool masked = HasExtension(name, "bmp");
    if (masked) {
        // A masked movie is read whole and unmasked in memory: the file on disk is never
        // written, so a crash during playback or a read-only game folder costs nothing.
        std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(disk);
        if (!bytes) {
            LOG_WARN(kChannel, "%s: cannot be read", shown.c_str());
            ShowBox(shown, kNotFound, "ERROR");
            return 0;
        }
        std::optional<std::vector<uint8_t>> key;
        // Without a resource reader the key stays empty, which ends in the same error box as a
        // missing key picture.
        if (const engine::ResourceReader& read = engine::GetResourceReader())
            key = read(kKeyPicture, engine::kImageSlot);
        std::optional<std::vector<uint8_t>> movie;
        if (!key) LOG_WARN(kChannel, "%s: the key picture is missing, the masked movie cannot be read", shown.c_str());
        else movie = UnmaskMovie(*bytes, *key);
        if (movie) opened = platform::OpenMovieMemory(std::move(*movie));
        // Catches three failures at once: no key, bytes that could not be unmasked, and a stream
        // that would not open.
        if (!opened) {
            LOG_WARN(kChannel, "%s: the masked movie cannot be played", shown.c_str());
            ShowBox(shown, kInitError, "ERROR.DxShow");
            return 0;
        }
    } else {
        opened = platform::OpenMovieFile(disk.string());
        if (!opened) {
            ShowBox(shown, opened.error == platform::MovieError::FileNotFound ? kNotFound : kInitError,
                    opened.error == platform::MovieError::FileNotFound ? "ERROR" : "ERROR.DxShow");
            return 0;
        }
    }

    // The new movie is open by now, so a request that failed earlier has left the running one
    // untouched.
    Close();  // a movie still playing gives way
    m_stream = std::move(opened.stream);
    const int width = m_stream->width(), height = m_stream->height();
    const engine::PixelFormatCode code =
        FrameFormat(draw_to_screen ? (target ? target : m_services.back_buffer) : target);
    if (m_frame.Create(width, height, engine::kDdsCapsSystemMemory, code) != 0) {
        LOG_WARN(kChannel, "%s: no frame surface of %dx%d", shown.c_str(), width, height);
        Close();
        ShowBox(shown, kInitError, "ERROR.DxShow");
        return 0;
    }
    if (target) {
        // The layer's surface takes the video's size (and keeps its place in the registry).
        const bool registered = engine::SurfaceRegistry::Contains(target);
        target->Release();
        target->Create(width, height, engine::kDdsCapsSystemMemory, code);
        if (registered) engine::SurfaceRegistry::Register(target);
    }
    m_draw_to_screen = draw_to_screen ? 1 : 0;
    m_target = target;
    m_masked = masked ? 1 : 0;
    m_logo = 0;
    m_paused = 0;
    // With no frame yet, the first pass decodes one without comparing its time with the clock.
    m_have_frame = false;
    m_video_ended = false;
    m_decoded = 0;
    std::snprintf(m_path, sizeof m_path, "%s", name.c_str());

    SetKill(false);  // stopped earlier in this pass: not swept now
    Start(kPriority);
    if (engine::ListenerList* listeners = GetTaskContext().listeners) listeners->Hook(&m_consumer);
    if (m_draw_to_screen && m_services.set_window_movie_flag) m_services.set_window_movie_flag(true);

    m_sound.Open(*m_stream, m_services.audio, GetClock());
    // The volume is set before the start, so that a muted movie is silent from its first sample.
    m_sound.SetVolume(m_mute ? platform::kVolumeSilent : m_volume);
    m_sound.Start();
    m_finished = 0;
    LOG_INFO(kChannel, "%s: %dx%d, %.3f pictures/s, %s", shown.c_str(), width, height, m_stream->frame_rate(),
             m_sound.HasBuffer() ? "with sound" : "timed by the clock");
    return 1;
}

int CMovieDxShow::PlayLogo(const char* cp932_path) {
    const int playing = Play(cp932_path, 1, nullptr);
    // Play clears the logo flag, so it can be set only afterwards.
    if (playing) m_logo = 1;
    return playing;
}

// The sound closes first because it was opened on the stream. The loop flag and the overlay
// survive, since Play calls this after its caller has set them for the new movie.
void CMovieDxShow::Close() {
    m_sound.Close();
    m_stream.reset();
    m_frame.Release();
    m_target = nullptr;
    m_have_frame = false;
}

void CMovieDxShow::Stop() {
    // A second call finds no stream and returns, so the owner is not told twice.
    if (!m_stream) return;
    if (m_services.set_present_suspended) m_services.set_present_suspended(false);
    if (m_services.set_window_movie_flag) m_services.set_window_movie_flag(false);
    LOG_INFO(kChannel, "%s: stopped after %d pictures", platform::Cp932ToUtf8(m_path).c_str(), m_decoded);
    Close();
    m_finished = 1;
    m_loop = 0;
    m_masked = 0;
    m_logo = 0;
    m_paused = 0;
    m_overlay.Release();
    if (engine::ListenerList* listeners = GetTaskContext().listeners) listeners->RequestUnhook(&m_consumer);
    // Last: the owner told here may start the next movie at once.
    Finish();
}

void CMovieDxShow::Pause() {
    // Pausing twice reaches the sound once.
    if (!m_stream || m_paused) return;
    m_paused = 1;
    m_sound.Pause();
}

void CMovieDxShow::Resume() {
    if (!m_stream || !m_paused) return;
    m_paused = 0;
    m_sound.Resume();
}

void CMovieDxShow::SetVolume(int volume) {
    // A volume of 50 becomes 0 and -20000 becomes -10000. While muted the value is just stored,
    // and SetMute(0) applies it.
    m_volume = std::clamp(volume, -10000, 0);
    if (!m_mute) m_sound.SetVolume(m_volume);
}

void CMovieDxShow::SetMute(int mute) {
    m_mute = mute ? 1 : 0;
    m_sound.SetVolume(m_mute ? platform::kVolumeSilent : m_volume);
}

int CMovieDxShow::LoadOverlay(const char* cp932_name) {
    // The old overlay goes before the name is looked at, so an empty name removes it and a failed
    // load leaves none.
    m_overlay.Release();
    if (!cp932_name || !*cp932_name) return 0;
    // LoadImage reports success as 0, which is turned into 1 for the caller. When nothing plays
    // there is no target, so the format comes from the back buffer or the fallbacks after it.
    const int r =
        m_overlay.LoadImage(cp932_name, engine::kDdsCapsSystemMemory, FrameFormat(m_target), engine::kImageSlot);
    if (r != 0)
        LOG_WARN(kChannel, "%s: the overlay picture cannot be loaded", platform::Cp932ToUtf8(cp932_name).c_str());
    return r == 0 ? 1 : 0;
}

void CMovieDxShow::UpdateFrame() {
    m_sound.Update();
    const int64_t clock = m_sound.ClockMs();
    // The time one picture stays on: 40 ms at 25 pictures a second. The lower bound of 1 keeps a
    // rate of 0 from dividing by zero and gives 1000 ms.
    const double interval = 1000.0 / std::max(1.0, m_stream->frame_rate());
    const std::optional<platform::PixelFormat> format = m_frame.GetFormat();
    if (!format) return;
    const platform::FrameTarget target{m_frame.Lock(), m_frame.GetPitch(), m_frame.GetWidth(), m_frame.GetHeight(),
                                       *format};
    // The picture follows the sound: every frame whose time has come is decoded (the ones
    // before the last are dropped); a frame whose time has not come stays on.
    for (int n = 0; n < kMaxCatchUpFrames && !m_video_ended; ++n) {
        // Frame times come rounded to the millisecond: half of one is allowed for.
        if (m_have_frame && static_cast<double>(m_stream->time_ms()) + interval > static_cast<double>(clock) + 0.5)
            break;
        // Successive pictures overwrite the same surface, so just the last one decoded in a pass
        // is seen. Any result other than Delivered ends the pictures, but the movie itself goes on
        // until the sound has ended too.
        const platform::FrameResult r = m_stream->next_frame(target);
        if (r != platform::FrameResult::Delivered) {
            m_video_ended = true;
            break;
        }
        m_have_frame = true;
        ++m_decoded;
    }
}

void CMovieDxShow::CopyFrame() {
    if (!m_have_frame) return;
    // Screen drawing falls back to the back buffer when no target was given; scene drawing has no
    // fallback and copies nothing without a target.
    engine::CDirectDrawSurface* dst = m_draw_to_screen ? (m_target ? m_target : m_services.back_buffer) : m_target;
    if (!dst || !dst->HasSurface()) return;
    // Larger videos are cut: of 1024x768, the top left 800x600 is copied.
    const int w = std::min(m_frame.GetWidth(), kScreenWidth), h = std::min(m_frame.GetHeight(), kScreenHeight);
    dst->Blt(0, 0, w, h, &m_frame, 0, 0, 0);
    // The overlay is blended onto the destination after the fresh copy, never into m_frame.
    // Blending it again over a kept picture would make its half-transparent parts denser with each
    // pass.
    if (m_overlay.HasSurface()) dst->InnerAlphaBlt(0, 0, m_overlay.GetWidth(), m_overlay.GetHeight(), &m_overlay, 0, 0);
    if (m_draw_to_screen)
        dst->AddDirtyRect(0, 0, std::min(kScreenWidth, dst->GetWidth()), std::min(kScreenHeight, dst->GetHeight()));
}

void CMovieDxShow::Step() {
    if (!m_stream) return;
    // A movie paused before its first pass (a saved game's paused background) still shows its
    // first picture.
    if (!m_paused || !m_have_frame) UpdateFrame();
    CopyFrame();
    const bool ended = m_video_ended && m_sound.Ended();
    // A second of slack is allowed: with a duration of 60000 ms, a last picture at 58500 warns and
    // one at 59200 does not. The warning changes nothing in how the movie ends.
    if (ended && m_stream->duration_ms() > 0 && m_stream->time_ms() + 1000 < m_stream->duration_ms())
        LOG_WARN(kChannel, "%s: the pictures end at %lld ms of %lld ms: the file is cut short or damaged",
                 platform::Cp932ToUtf8(m_path).c_str(), static_cast<long long>(m_stream->time_ms()),
                 static_cast<long long>(m_stream->duration_ms()));
    // Reached when OnMessage has set the flag during playback, since Play clears it.
    if (m_finished && !m_loop) {
        Stop();
    } else if (ended) {
        if (!m_loop) {
            Stop();
            // Stop has dropped the stream, or the owner it told may have started another movie, so
            // the rewinding below must not run.
            return;
        }
        if (!m_stream->seek_to_start()) {
            LOG_WARN(kChannel, "%s: cannot start again, the movie ends", platform::Cp932ToUtf8(m_path).c_str());
            Stop();
            return;
        }
        // The clock starts over with the sound. Clearing both picture flags lets decoding resume
        // and brings the first picture in without a wait.
        m_sound.Restart();
        m_video_ended = false;
        m_have_frame = false;
    }
}

int CMovieDxShow::OnMessage(uint32_t message, platform::WPARAM wParam, platform::LPARAM) {
    if (!m_stream || !IsRunning()) return 0;
    const bool click =
        (message == platform::WM_KEYUP && wParam == platform::VK_RETURN) || message == platform::WM_LBUTTONUP;
    // A looping logo and movies not started through PlayLogo ignore the click and leave the
    // message unconsumed.
    if (!click || !m_logo || m_loop) return 0;
    if (m_services.dialog_open && m_services.dialog_open()) return 0;
    // The end: the next pass stops the movie and tells the owner.
    m_finished = 1;
    return 1;
}

}  // namespace game
