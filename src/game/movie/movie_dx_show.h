// The movie player: MPEG movies decoded frame by frame into a surface of the screen's format,
// copied each pass onto the back buffer (the full-screen logo movie) or into a scene layer's
// surface (movies the scenario places in the scene, which may loop), with their sound in step.
// Masked movies (a ".bmp" name under "movie\") are unmasked in memory and played from there.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/graphics/direct_draw_surface.h"
#include "engine/platform/audio_device.h"
#include "engine/platform/clock.h"
#include "engine/platform/movie/movie_stream.h"
#include "engine/task/engine_object.h"
#include "game/movie/movie_sound.h"
#include "game/task/game_task.h"

namespace game {

/// What the player needs of the application. Every member may be left empty.
struct MovieServices {
    /// The folder movie paths are relative to (empty: the working directory).
    std::filesystem::path game_folder;
    /// 1 when movies may play; asked before every playback. Empty: always 1.
    std::function<int()> movie_enabled;
    /// Shows a modal box (CP932 text and caption, MB_* flags). Empty: the box is only logged.
    std::function<void(std::string_view text, std::string_view caption, uint32_t flags)> message_box;
    /// True while a confirmation dialog shows (a click then belongs to it).
    std::function<bool()> dialog_open;
    /// The display's present-suspended flag and the main window's movie flag.
    std::function<void(bool)> set_present_suspended;
    std::function<void(bool)> set_window_movie_flag;
    /// Where full-screen movies are drawn (null: they are decoded but not shown).
    engine::CDirectDrawSurface* back_buffer = nullptr;
    /// The sound output (null: movies are silent and timed by the clock).
    platform::AudioDevice* audio = nullptr;
    /// The clock of silent movies and of the sound's stall check (null: the engine's clock).
    const platform::Clock* clock = nullptr;
};

class CMovieDxShow : public CGameTask {
public:
    static constexpr uint32_t kPriority = 0xA0000000u;
    static constexpr size_t kPathSize = 260;
    /// The picture whose bytes stand at the start of a masked movie (image archive).
    static constexpr const char* kKeyPicture = "\x8C\xAE.bmp";  // 鍵.bmp
    /// Pictures decoded at most in one pass when the picture has fallen behind the sound.
    static constexpr int kMaxCatchUpFrames = 30;

    CMovieDxShow();
    ~CMovieDxShow() override;

    void SetServices(MovieServices services) { m_services = std::move(services); }
    const MovieServices& GetServices() const { return m_services; }

    /// Plays `cp932_path`, relative to the game folder; a ".bmp" extension marks a masked movie.
    /// `draw_to_screen` 1 copies each frame to the back buffer (or to `target` when given);
    /// with 0 the frame goes into `target`, which is recreated at the video's size first. A
    /// movie already playing is dropped without finishing. With movies switched off the
    /// finished flag is set and 0 returned; a missing file and a movie that cannot be opened
    /// show their error box and return 0 with the finished flag as it was. 1 when playing.
    int Play(const char* cp932_path, int draw_to_screen, engine::CDirectDrawSurface* target);
    /// The opening's logo: full screen, and Return or a click ends it (unless it loops).
    int PlayLogo(const char* cp932_path);
    /// Ends the playback (only while one runs): the task finishes (its owner is told), the
    /// finished flag is set, the loop flag cleared and the overlay released.
    void Stop();
    /// The picture and the sound stop where they are / go on.
    void Pause();
    void Resume();
    /// Hundredths of a decibel, clamped to -10000..0; applied at once unless muted.
    void SetVolume(int volume);
    void SetMute(int mute);
    /// 1: at its end the movie starts again (until Stop); 0: it ends there.
    void SetLoop(int loop) { m_loop = loop; }
    int GetLoop() const { return m_loop; }
    int IsFinished() const { return m_finished; }
    int IsPaused() const { return m_paused; }
    bool IsPlaying() const { return m_stream != nullptr; }
    /// A picture (image archive) drawn over every frame through its alpha plane, until Stop.
    /// 1 when it loaded.
    int LoadOverlay(const char* cp932_name);

    /// The path of the playing movie as it was asked for.
    const char* GetPath() const { return m_path; }
    /// The decoded frame in the screen's format (empty while nothing plays).
    engine::CDirectDrawSurface& GetFrameSurface() { return m_frame; }
    /// Movie time of the frame shown and the clock it follows, in ms (0 when nothing plays).
    int64_t GetFrameTime() const { return m_stream ? m_stream->time_ms() : 0; }
    int64_t GetClockTime() const { return m_sound.ClockMs(); }
    /// Frames decoded since the start (dropped ones included).
    int GetDecodedFrames() const { return m_decoded; }

    /// Each pass: the next frame as the clock asks for it, copied where it belongs; the end of
    /// the movie stops it or, with the loop flag, starts it again.
    void Step();
    /// Return or a left click while the logo plays ends it (not while a dialog shows).
    /// Non-zero when the message was consumed.
    int OnMessage(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam);

private:
    class Consumer final : public engine::CEngineObject {
    public:
        explicit Consumer(CMovieDxShow& player) : CEngineObject("CMovieDxShow"), m_player(player) {}
        int WndProc(uint32_t m, platform::WPARAM w, platform::LPARAM l) override { return m_player.OnMessage(m, w, l); }

    private:
        CMovieDxShow& m_player;
    };

    /// Drops the stream, the sound and the frame; nothing else changes.
    void Close();
    void UpdateFrame();
    void CopyFrame();
    void ShowBox(const std::string& shown_path, const char* utf8_text, const char* caption);
    const platform::Clock& GetClock() const;
    engine::PixelFormatCode FrameFormat(engine::CDirectDrawSurface* target) const;

    MovieServices m_services;
    std::unique_ptr<platform::MovieStream> m_stream;
    MovieSound m_sound;
    engine::CDirectDrawSurface m_frame;
    engine::CDirectDrawSurface m_overlay;
    Consumer m_consumer;
    int m_draw_to_screen = 0;
    engine::CDirectDrawSurface* m_target = nullptr;
    int m_loop = 0;
    int m_finished = 0;
    int m_masked = 0;
    int m_logo = 0;
    int m_paused = 0;
    int m_mute = 0;
    int m_volume = 0;
    bool m_have_frame = false;
    bool m_video_ended = false;
    int m_decoded = 0;
    char m_path[kPathSize] = {};
};

}  // namespace game
