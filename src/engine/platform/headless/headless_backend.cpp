// The headless backend.
#include "engine/platform/headless/headless_backend.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "base/log.h"
#include "engine/platform/cp932.h"
#include "engine/platform/gamepad.h"
#include "engine/platform/headless/headless_audio_device.h"
#include "engine/platform/headless/script_input.h"
#include "engine/platform/headless/virtual_clock.h"
#include "engine/platform/png_writer.h"

namespace platform::headless {
namespace {

// Runs the engine without window, sound card or user. The display's count of presented frames is
// the timeline: it decides when scripted input is posted, which frames are saved as PNG files and
// when the frame limit ends the run. Time comes from a virtual clock that also serves the timers
// and drives the audio device. Dialogs take their answers from the same script as the input. At
// the end finish() completes the sound and reports what was requested but never reached.
constexpr int kScreenWidth = 1024, kScreenHeight = 768;  // the desktop a headless run pretends to have

class HeadlessDisplay final : public Display {
public:
    HeadlessDisplay(const Options& options) : m_options(options) {}

    bool create(std::string_view title, int w, int h) override {
        m_exists = true;
        m_title = title;
        m_width = w, m_height = h;
        return true;
    }
    void destroy() override { m_exists = false; }
    bool exists() const override { return m_exists; }
    void set_title(std::string_view title) override {
        // There is no title bar to look at: the log shows what it would say.
        if (m_exists && title != m_title) LOG_INFO("headless", "window title: %s", Cp932ToUtf8(title).c_str());
        m_title = title;
    }
    void set_client_size(int w, int h) override { m_width = w, m_height = h; }
    void center() override {}
    void show() override {}
    bool set_fullscreen(bool on) override {
        m_fullscreen = on;
        return true;
    }
    bool is_fullscreen() const override { return m_fullscreen; }
    void minimize() override {}
    void warp_cursor(int, int) override {}
    PixelFormat desktop_format() const override { return m_options.pixel_format; }
    int desktop_format_code() const override { return m_options.pixel_format_code; }
    void screen_size(int& w, int& h) const override { w = kScreenWidth, h = kScreenHeight; }
    std::string driver_name() const override { return "headless"; }

    void present(const Frame& frame) override {
        // Counted before the captures are compared, so the first frame shown is number 1.
        ++m_presented;
        // The list is searched to its end, so several captures of one frame each get their file.
        for (const Capture& c : m_options.captures) {
            if (c.frame != m_presented) continue;
            auto rgb = ToRgb(frame.pixels, frame.pitch, frame.width, frame.height, frame.format);
            if (WritePngRgb(c.file, rgb.data(), frame.width, frame.height))
                LOG_INFO("headless", "frame %u captured to %s", m_presented.load(), c.file.c_str());
        }
    }

    uint32_t presented() const { return m_presented; }

private:
    // A reference, not a copy: the Options given to CreateHeadlessBackend must outlive the
    // backend.
    const Options& m_options;
    bool m_exists = false;
    bool m_fullscreen = false;
    std::string m_title;
    int m_width = 0, m_height = 0;
    std::atomic<uint32_t> m_presented{0};  // the log of a traced run reads it from any thread
};

// Feeds the script into the event queue by frame number and not by time, so input falls on the
// same frame however long a frame takes.
class ScriptedEvents final : public EventSource {
public:
    ScriptedEvents(InputScript script, const HeadlessDisplay& display, uint32_t frame_limit)
        : m_script(std::move(script)), m_display(display), m_frame_limit(frame_limit) {}

    void pump(EventQueue& queue) override {
        const uint32_t frame = m_display.presented();
        // m_next moves forward only, so an event is posted once. The scan stops at the first event
        // still ahead, which requires the script to be in frame order. Events whose frame has
        // already passed are posted too: with 5 frames shown, events for 3 and 5 go out in one
        // pump and one for 6 waits. Events for frame 0 go out at the first pump.
        while (m_next < m_script.events.size() && m_script.events[m_next].frame <= frame) {
            const ScriptEvent& ev = m_script.events[m_next++];
            for (const Message& m : ev.messages) queue.post(m);
            if (ev.stick) m_stick.move(queue, ev.stick->x, ev.stick->y);
            if (ev.end) queue.post_quit(0);
        }
        // A limit of 0 means none. The check for a pending quit keeps later pumps, which still
        // find the limit reached, from posting another.
        if (m_frame_limit && frame >= m_frame_limit && !queue.quit_requested()) queue.post_quit(0);
    }

    // Handed out by reference because the dialogs remove the answers they use.
    std::deque<int>& answers() { return m_script.answers; }

private:
    InputScript m_script;
    const HeadlessDisplay& m_display;
    uint32_t m_frame_limit;
    size_t m_next = 0;
    StickDirections m_stick;
};

class HeadlessDialogs final : public Dialogs {
public:
    explicit HeadlessDialogs(ScriptedEvents& events) : m_events(events) {}
    int message_box(std::string_view text, std::string_view caption, uint32_t flags) override {
        // The default for the box's flags stands when the script has no answers left, so a run
        // never waits for a user.
        int answer = DefaultAnswer(flags);
        if (!m_events.answers().empty()) {
            answer = m_events.answers().front();
            m_events.answers().pop_front();
        }
        const char* name = answer == IDYES ? "yes" : answer == IDNO ? "no" : answer == IDCANCEL ? "cancel" : "ok";
        std::fprintf(stderr, "lumo: message box [%s] %s -> %s\n", Cp932ToUtf8(caption).c_str(),
                     Cp932ToUtf8(text).c_str(), name);
        return answer;
    }
    bool set_clipboard_text(std::string_view text) override {
        m_clipboard = text;
        return true;
    }
    // Draws on the same queue as message_box, so the answers must stand in the script in the order
    // in which both kinds of question come up. Unlike message_box it returns nothing when the
    // queue is empty and leaves the choice to the caller.
    std::optional<int> take_scripted_answer() override {
        if (m_events.answers().empty()) return std::nullopt;
        const int answer = m_events.answers().front();
        m_events.answers().pop_front();
        return answer;
    }

private:
    ScriptedEvents& m_events;
    std::string m_clipboard;
};

class HeadlessBackend final : public Backend {
public:
    bool finish() override {
        // The cast holds because CreateHeadlessBackend puts a VirtualClock here.
        auto* clock = static_cast<VirtualClock*>(this->clock.get());
        // The sound output runs to the last moment of the run, then its file is closed.
        if (m_audio) {
            // The mixer moves only when asked, so sound due since the last buffer operation must
            // be mixed before the file is closed; otherwise the recording would end early.
            m_audio->advance_to(clock->now_ms());
            m_audio->finish();
        }
        std::fprintf(stderr, "lumo: headless run ended after %u frames, %llu ms of virtual time\n",
                     m_display->presented(), static_cast<unsigned long long>(clock->elapsed_ms()));
        // Becomes false when the run ended before a requested frame. With 100 frames shown, a
        // capture of frame 120 is reported and makes finish() return false, while one of frame 100
        // does not.
        bool all_captured = true;
        for (const Capture& c : m_options->captures)
            if (c.frame > m_display->presented()) {
                std::fprintf(stderr, "lumo: frame %u was never shown, so %s was not written\n", c.frame,
                             c.file.c_str());
                all_captured = false;
            }
        // The dump frame matters only if views were requested.
        if (m_options->dump_frame > m_display->presented() && !m_options->dump_views.empty()) {
            std::fprintf(stderr, "lumo: frame %u was never shown, so the debug views were not printed\n",
                         m_options->dump_frame);
            all_captured = false;
        }
        return all_captured;
    }
    uint32_t frames_shown() const override { return m_display->presented(); }
    // These three pointers own nothing. The display and audio device belong to the base members,
    // which know them by their interfaces; the pointers give access to the headless functions. The
    // options belong to the caller.
    const Options* m_options = nullptr;
    HeadlessDisplay* m_display = nullptr;
    HeadlessAudioDevice* m_audio = nullptr;
};

}  // namespace

std::unique_ptr<Backend> CreateHeadlessBackend(const Options& options, std::string& error) {
    InputScript script;
    if (!options.input_file.empty()) {
        auto loaded = LoadInputScript(options.input_file, error);
        if (!loaded) {
            // The loader's message is prefixed with the file name, and no backend is built without
            // the requested script.
            error = options.input_file.string() + ": " + error;
            return nullptr;
        }
        script = std::move(*loaded);
    }
    auto backend = std::make_unique<HeadlessBackend>();
    backend->name = "headless";
    auto clock = std::make_unique<VirtualClock>();
    // Taken before the move. Moving the unique_ptr does not move the clock itself, so the
    // reference stays good for the timers and the audio device.
    VirtualClock& clock_ref = *clock;
    backend->clock = std::move(clock);
    // The clock object is also the timer service; the backend owns it once, as the clock.
    struct TimersView final : Timers {
        VirtualClock& c;
        explicit TimersView(VirtualClock& clock) : c(clock) {}
        uint32_t set_timer(uint32_t d, std::function<void()> cb) override { return c.set_timer(d, std::move(cb)); }
        bool cancel_timer(uint32_t id) override { return c.cancel_timer(id); }
    };
    backend->timers = std::make_unique<TimersView>(clock_ref);
    auto audio = std::make_unique<HeadlessAudioDevice>(&clock_ref, options.audio_out);
    backend->m_audio = audio.get();
    backend->audio = std::move(audio);
    auto display = std::make_unique<HeadlessDisplay>(options);
    backend->m_display = display.get();
    backend->m_options = &options;
    // The script source and the dialogs are built while display and events still hold their
    // objects. After the moves below both are null, so dereferencing them there would fail.
    auto events = std::make_unique<ScriptedEvents>(std::move(script), *display, options.frames);
    backend->dialogs = std::make_unique<HeadlessDialogs>(*events);
    backend->display = std::move(display);
    backend->events = std::move(events);
    return backend;
}

}  // namespace platform::headless
