// What the extras gallery asks of the program around it: the tables and the back buffer, the
// menu animation setting, the CG-seen flags and the variables that unlock its items, the system
// sound channels of the music room, and its ways out (a scene replayed in the gallery's play
// mode, and the title with its extras submenu). The application lends its services; tests lend
// a fake that records the calls.
#pragma once
#include <cstdint>

#include "game/resources/definition_table.h"

namespace engine {
class CDirectDrawSurface;
}

namespace game {

class GalleryHost {
public:
    virtual ~GalleryHost() = default;

    /// Reads a resource whole from its archive slot (the lists from slot 3, "system6-4.lib"
    /// from slot 4).
    virtual ResourceReadFn Reader() = 0;
    /// The 800 x 600 back buffer the gallery draws into; null when there is none (then nothing
    /// is drawn and every cross-fade completes at once).
    virtual engine::CDirectDrawSurface* BackBuffer() = 0;
    /// Whether the menu screens' scrolling layer moves (the option block's animation setting).
    virtual bool IsMenuAnimated() = 0;
    /// The row of a picture in the event-CG list, or -1.
    virtual int FindEventCg(const char* cp932_file) = 0;
    /// Whether the CG-seen flag of event-CG row `row` (0-1007) is set.
    virtual bool IsCgSeen(int row) = 0;
    /// The integer variable of that name (CP932), 0 when there is none.
    virtual int GetIntVariable(const char* cp932_name) = 0;
    /// Whether the confirmation dialog is showing.
    virtual bool IsDialogShowing() = 0;
    /// Whether the movie player is playing.
    virtual bool IsMoviePlaying() = 0;

    // --- the system sound channels (0 the music room's music, 4-8 voices) ---
    /// Plays a sound file on system channel 0-8, looping or not, fading in over fade_ms when
    /// that is not 0.
    virtual void PlaySystemSound(int channel, const char* cp932_file, int loop, uint32_t fade_ms) = 0;
    /// Stops system channel 0-8 (at once when fade_ms is 0).
    virtual void StopSystemSound(int channel, uint32_t fade_ms) = 0;

    // --- the ways out; the gallery has finished itself when either is called ---
    /// Starts a play of `cp932_script` from its beginning in the gallery's play mode ("g_scene_mode"
    /// 1). When that play ends the gallery is to open again without a reset (Open(mode, false)),
    /// on the mode and page it left.
    virtual void StartScene(const char* cp932_script) = 0;
    /// Opens the title with its extras submenu open (the title's entry type 2).
    virtual void OpenTitleExtras() = 0;
};

}  // namespace game
