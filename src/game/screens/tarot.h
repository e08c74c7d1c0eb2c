// The tarot screen: the script's cards lie face down on a table in a random order. The card
// under the mouse turns over and shows its reading, and its illustration cross-fades in over
// the last one's; a click asks to confirm the card, and a yes hands the card back to the script.
// There is no way out without picking a card.
#pragma once
#include <array>
#include <cstdint>
#include <functional>

#include "engine/graphics/direct_draw_surface.h"
#include "game/screens/screen_fade.h"
#include "game/screens/tarot_host.h"
#include "game/task/click_points.h"
#include "game/task/game_task.h"

namespace game {

class CYesNoManager;

class CTarot final : public CGameTask {
public:
    enum State : int { kOpening = 0, kRunning = 1, kClosing = 3, kClosed = 4 };

    static constexpr uint32_t kPriority = 0x80000000u;
    static constexpr int kPositions = TarotTable::kEntries;
    /// The top left corners of the six card places.
    static constexpr int kPlaceX[kPositions] = {614, 637, 548, 348, 291, 396};
    static constexpr int kPlaceY[kPositions] = {44, 224, 391, 424, 224, 61};
    /// Where the illustrations and the reading show.
    static constexpr int kIllustrationX = 200, kIllustrationY = 0, kReadingX = 12, kReadingY = 172;
    /// Fade steps per frame: the illustrations (255 in 17 frames) and the reading.
    static constexpr int kIllustrationStep = 15, kReadingStep = 10;

    /// `host` and `dialog` are not owned and must outlive the screen.
    CTarot(TarotHost& host, CYesNoManager& dialog);
    ~CTarot() override;

    /// Opens over the game: deals the host's entries to the six places in a random order (the C
    /// library's generator), loads the pictures and starts. `completion` runs on the owner once
    /// the screen has closed; an empty one keeps the one already set (as a hand-over sets it).
    /// \returns 1, or 0 when the screen is showing already.
    int Open(void* owner, std::function<void()> completion);
    /// Ends the screen at once without the fade and without calling the owner back (the game is
    /// ending).
    void Close();

    // --- state, for the tests ---
    bool IsShowing() const { return m_showing; }
    int GetState() const { return m_state; }
    /// The entry card place k shows.
    int GetDeal(int position) const { return m_deal[static_cast<size_t>(position)]; }
    int GetHovered() const { return m_hovered; }
    int GetPrevious() const { return m_previous; }
    int GetIllustrationFade() const { return m_illustration_fade; }
    int GetReadingFade() const { return m_reading_fade; }
    /// The dealt cards, while the screen runs and no question shows.
    void AddClickPoints(ClickPoints& out) const;

    int OnWindowMessage(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    struct Place {
        engine::CDirectDrawSurface face, reading, illustration;
        bool has_card = false;
    };

    void Frame();  // callback entry 1
    bool DialogShowing() const;
    bool OwnerIsGame() const;
    engine::CDirectDrawSurface* BackBuffer() const;
    void Deal();
    void LoadPictures(engine::PixelFormatCode code);
    void Release();
    /// The running screen: the table, the hover, the illustrations, the cards and the reading.
    void DrawAndReact(engine::CDirectDrawSurface& target);
    void DrawTable(engine::CDirectDrawSurface& target);
    void HitTest();
    void DrawIllustrations(engine::CDirectDrawSurface& target);
    void DrawCards(engine::CDirectDrawSurface& target);

    TarotHost& m_host;
    CYesNoManager& m_dialog;
    ScreenFade m_fade;

    bool m_showing = false;
    int m_state = kClosed;
    std::array<int, kPositions> m_deal{};
    TarotTable m_table;
    int m_hovered = -1, m_previous = -1;
    int m_reading_fade = 0, m_illustration_fade = 0;
    bool m_button_down = false;
    bool m_asked = false;

    std::array<Place, kPositions> m_places;
    engine::CDirectDrawSurface m_background;  // "sys_trtbg.bmp"
    engine::CDirectDrawSurface m_card_back;   // "tarot_r99.bmp"
    engine::CDirectDrawSurface m_work;        // the screen a fade goes to
    engine::CDirectDrawSurface m_from;        // the screen a fade comes from
};

}  // namespace game
