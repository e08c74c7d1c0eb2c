// The confirmation dialog: every yes/no question the game asks (quit, return to the title,
// load, save, overwrite, delete, restore the options, confirm a card). It fades in over the
// dimmed screen, follows the mouse and the arrow keys, closes on a click, Return or Escape,
// fades out and keeps its answer for the caller, who never waits for it.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/graphics/direct_draw_surface.h"
#include "game/screens/message_consumer.h"
#include "game/task/click_points.h"
#include "game/task/game_task.h"

namespace game {

/// The questions, by the picture each shows.
enum YesNoKind : int {
    kAskQuit = 0,  ///< "dlg_end.bmp" (kinds 0, 1 and 4 all ask about quitting)
    kAskQuitInPlay = 1,
    kAskReturnToTitle = 2,  ///< "dlg_title.bmp"
    kAskEndScene = 3,       ///< "dlg_scene.bmp": ending a scene replayed from the extras
    kAskQuitOther = 4,
    kAskLoad = 5,            ///< "dlg_load.bmp": loading a slot, quick load
    kAskSave = 6,            ///< "dlg_save.bmp": saving into an empty slot
    kAskOverwrite = 7,       ///< "dlg_update.bmp": overwriting a slot, quick save
    kAskDelete = 8,          ///< "dlg_delete.bmp"
    kAskRestoreOptions = 9,  ///< "dlg_defulte.bmp"
    kAskTarotCard = 10,      ///< "sys_def_base1.bmp"
    kYesNoKindCount = 11,
};

class CYesNoManager final : public CGameTask {
public:
    static constexpr uint32_t kPriority = 0xB0000000u;
    /// Answers. Callers test for kYes.
    static constexpr int kNone = 0, kYes = 1, kNo = 3;

    /// Where the question picture lies on the screen, and its size.
    static constexpr int kPictureX = 254, kPictureY = 139, kPictureW = 340, kPictureH = 298;
    static constexpr int kFadeStep = 50;

    /// One of the three button slots, in "dlg_parts.bmp" and relative to the picture's corner.
    struct Button {
        int enabled;
        int width, height;
        int normal_x, normal_y;
        int hover_x, hover_y;
        int third_x, third_y;  ///< a third look the dialog never draws
        int x, y;
    };
    static constexpr int kButtonYes = 0, kButtonMiddle = 1, kButtonNo = 2;

    CYesNoManager();
    ~CYesNoManager() override;

    /// The surface the dialog darkens and draws into (the back buffer); not owned. The pictures
    /// are loaded in its pixel format.
    void SetTarget(engine::CDirectDrawSurface* target) { m_target = target; }
    /// Whether questions are shown at all (the confirmation setting); unset: they are.
    void SetConfirmationsShown(std::function<bool()> shown) { m_confirmations_shown = std::move(shown); }
    /// Where a scripted answer comes from (a headless run's input file): asked once per question
    /// as it is asked; true is yes, false no. A question so answered shows until it has faded in,
    /// then closes with that answer as if clicked. Unset, or none given: the player answers.
    void SetScriptedAnswer(std::function<std::optional<bool>()> source) { m_scripted_source = std::move(source); }

    /// Asks the question of `kind` (0..10). With the confirmations switched off the answer becomes
    /// kYes at once and nothing shows. Otherwise the dialog starts fading in; the answer is left
    /// as it was until the player moves onto a button or presses an arrow key.
    /// \returns 1 when the question shows or was answered at once; 0 when a dialog is already
    ///          showing or the kind is outside 0..10 (both change nothing).
    int Ask(int kind);
    /// 1 from Ask until the fade-out has finished.
    int IsShowing() const { return m_showing; }
    int GetAnswer() const { return m_answer; }
    void ResetAnswer() { m_answer = kNone; }
    /// Sets the answer from outside (the disguise box of the panic mode answers a quit with yes).
    void SetAnswer(int answer) { m_answer = answer; }

    int GetAlpha() const { return m_alpha; }
    bool IsClosing() const { return m_closing != 0; }
    const Button& GetButton(int slot) const { return m_buttons[slot]; }
    /// The yes and no buttons while the question can be answered (shown, not closing).
    void AddClickPoints(ClickPoints& out) const;
    /// The picture of a kind (CP932 file name); null outside 0..10.
    static const char* PictureOf(int kind);

    int OnWindowMessage(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    void Draw();  // callback entry 1
    int HandleMessage(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam);
    void SetLayout();
    void ReleasePictures();
    bool InButton(int slot, int mx, int my) const;
    void DrawButton(int slot, bool hover);

    MessageConsumer m_consumer;
    engine::CDirectDrawSurface* m_target = nullptr;
    std::function<bool()> m_confirmations_shown;
    std::function<std::optional<bool>()> m_scripted_source;
    std::optional<bool> m_scripted;  // the answer of the question showing, when the input file gave one
    engine::CDirectDrawSurface m_question;
    engine::CDirectDrawSurface m_parts;
    Button m_buttons[3] = {};
    int m_showing = 0;
    int m_answer = kNone;
    int m_closing = 0;
    int m_hit_test = 0;
    int m_alpha = 0;
};

}  // namespace game
