// The tarot screen.
#include "game/screens/tarot.h"

#include <algorithm>
#include <cstdio>

#include "base/log.h"
#include "engine/input/mouse.h"
#include "engine/platform/cp932.h"
#include "engine/platform/crt_rand.h"
#include "engine/platform/messages.h"
#include "game/screens/menu_pictures.h"
#include "game/screens/yes_no_manager.h"

namespace game {
namespace {

// The screen's second name is the one the original gave it, the options screen's.
const std::string& TaskName() {
    static const std::string name = platform::Utf8ToCp932("CTarot::【コンフィグ】");
    return name;
}

constexpr int kScreenW = 800, kScreenH = 600;
constexpr int kNoCard = 99;  // the card back and the reading of a place without a card

// The number gets at least two digits, so prefix "tarot_r" and card 7 give "tarot_r07.bmp"; a name
// too long for the buffer would be cut to 31 characters.
std::string CardFile(const char* prefix, int card) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%02d.bmp", prefix, card);
    return name;
}

}  // namespace

CTarot::CTarot(TarotHost& host, CYesNoManager& dialog)
    : CGameTask("CTarot", TaskName()), m_host(host), m_dialog(dialog) {
    SetCallback(1, &CTarot::Frame);
}

// The fade was handed this screen and its surfaces, so it is cancelled before they go away.
CTarot::~CTarot() { m_fade.Cancel(); }

engine::CDirectDrawSurface* CTarot::BackBuffer() const { return engine::WithPixels(m_host.BackBuffer()); }

bool CTarot::DialogShowing() const { return m_dialog.IsShowing() != 0; }

// The null check keeps a screen opened without an owner from matching a host that has no
// interpreter.
bool CTarot::OwnerIsGame() const { return m_host.GameMain() != nullptr && GetOwner() == m_host.GameMain(); }

int CTarot::Open(void* owner, std::function<void()> completion) {
    if (m_showing) return 0;
    engine::CDirectDrawSurface* back = BackBuffer();
    const engine::PixelFormatCode code = engine::FormatToMatch(back);
    SetOwnerObject(owner);
    if (completion) SetCompletion(std::move(completion));

    m_state = kOpening;
    // The table is copied, so later changes to the host's entries do not reach an open screen.
    // Deal and LoadPictures follow in this order because the pictures are chosen through m_deal
    // and m_table.
    m_table = m_host.TarotEntries();
    Deal();
    LoadPictures(code);
    m_hovered = m_previous = -1;
    m_reading_fade = m_illustration_fade = 0;
    m_button_down = m_asked = false;
    m_click = 0;
    LOG_INFO("screens", "tarot opened: places show entries %d %d %d %d %d %d", m_deal[0], m_deal[1], m_deal[2],
             m_deal[3], m_deal[4], m_deal[5]);

    m_showing = true;
    // A kill flag left by an earlier closing would let the sweep take the reopened screen out of
    // the task list.
    SetKill(false);
    Start(kPriority);
    return 1;
}

void CTarot::Close() {
    if (!m_showing) return;
    // The fade works on m_from and m_work, so it has to stop before Release frees them.
    m_fade.Cancel();
    Abandon();
    Release();
    m_state = kClosed;
    m_showing = false;
}

void CTarot::Deal() {
    // Entry after entry goes to the place a roll names, rolling again while that place is taken,
    // so every entry lies at exactly one place.
    m_deal.fill(-1);
    // The entry number moves on only when a free place is found. Rolls 2, 2, 5 put entry 0 at
    // place 2, reject the second roll and put entry 1 at place 5.
    for (int next = 0; next < kPositions;) {
        const int place = platform::CrtRand() % kPositions;
        if (m_deal[static_cast<size_t>(place)] == -1) m_deal[static_cast<size_t>(place)] = next++;
    }
}

void CTarot::LoadPictures(engine::PixelFormatCode code) {
    // Missing pictures are logged by the resource layer; the table shows without them.
    LoadMenuPicture(m_background, "sys_trtbg.bmp", code);
    LoadMenuPicture(m_card_back, CardFile("tarot_r", kNoCard).c_str(), code);
    for (int k = 0; k < kPositions; ++k) {
        Place& p = m_places[static_cast<size_t>(k)];
        const TarotEntry& e = m_table.entries[static_cast<size_t>(m_deal[static_cast<size_t>(k)])];
        // A place without a card loads the pictures of card 99 and is passed over by HitTest, so
        // it stays face down and cannot be picked.
        p.has_card = e.HasCard();
        const int card = p.has_card ? e.card : kNoCard;
        LoadMenuPicture(p.face, CardFile("tarot_r", card).c_str(), code);
        if (LoadMenuPicture(p.reading, CardFile("tarot_s", card).c_str(), code)) p.reading.GetAlphaPlane().Fill(255);
        // Released first, so a place whose entry names no illustration does not keep the one from
        // an earlier opening.
        p.illustration.Release();
        if (p.has_card && e.picture[0]) LoadMenuPicture(p.illustration, e.picture, code);
    }
    if (!CreateMenuSurface(m_work, kScreenW, kScreenH, code) || !CreateMenuSurface(m_from, kScreenW, kScreenH, code))
        LOG_WARN("screens", "the tarot screen's surfaces cannot be made");
}

void CTarot::Release() {
    for (Place& p : m_places) {
        p.face.Release();
        p.reading.Release();
        p.illustration.Release();
        p.has_card = false;
    }
    for (engine::CDirectDrawSurface* s : {&m_background, &m_card_back, &m_work, &m_from}) s->Release();
}

// --- input -------------------------------------------------------------------------------------

int CTarot::OnWindowMessage(uint32_t message, platform::WPARAM, platform::LPARAM) {
    // Only the left button acts; the right button and the keys do nothing on this screen, so the
    // base's click detection is left out.
    using namespace platform;
    switch (message) {
    case WM_LBUTTONDOWN: m_button_down = true; break;
    case WM_LBUTTONUP:
        m_button_down = false;
        // A release while the dialog shows belongs to the dialog and must not count as a click on
        // the card beneath it.
        if (!DialogShowing()) m_click = 1;
        break;
    default: break;
    }
    return 0;
}

// --- pass 1 ------------------------------------------------------------------------------------

void CTarot::Frame() {
    // Each state is advanced before its fade is started, so the next Frame after the fade goes on
    // with the following step instead of repeating this one. The path is opening, running,
    // closing, then the default branch that ends the task.
    engine::CDirectDrawSurface* back = BackBuffer();
    switch (m_state) {
    case kOpening:
        DrawTable(m_work);
        if (back && m_from.HasSurface()) m_from.Blt(0, 0, kScreenW, kScreenH, back, 0, 0, 0);
        m_state = kRunning;
        m_fade.Run(*this, back, m_from, m_work);
        m_host.PauseScreens(true);
        break;
    case kRunning:
        if (back) {
            DrawAndReact(*back);
        } else if (m_work.HasSurface()) {
            // Without a back buffer the work surface stands in, so hover, question and choice
            // still go on.
            DrawAndReact(m_work);
        }
        // A click lasts for one running frame; one that hit no card is dropped here and cannot
        // pick a card hovered later.
        m_click = 0;
        break;
    case kClosing:
        m_state = kClosed;
        // Only the interpreter has a scene to fade back to; with another owner the next frame
        // simply finishes the screen.
        if (OwnerIsGame() && back) {
            m_from.Blt(0, 0, kScreenW, kScreenH, back, 0, 0, 0);
            m_host.DrawGameScreen(m_work);
            m_fade.Run(*this, back, m_from, m_work);
        }
        break;
    default:
        m_host.PauseScreens(false);
        m_showing = false;
        Finish();
        Release();
        break;
    }
}

void CTarot::DrawTable(engine::CDirectDrawSurface& target) {
    if (!target.HasSurface()) return;
    if (m_background.HasSurface()) target.Blt(0, 0, kScreenW, kScreenH, &m_background, 0, 0, 0);
    DrawCards(target);
    target.AddDirtyRect(0, 0, kScreenW, kScreenH);
}

void CTarot::DrawAndReact(engine::CDirectDrawSurface& target) {
    if (m_background.HasSurface()) target.Blt(0, 0, kScreenW, kScreenH, &m_background, 0, 0, 0);
    // While the question shows, neither the hover nor m_asked changes, so a yes applies to the
    // card that was clicked even if the mouse has moved since. After any other answer the hit test
    // resumes in the same frame.
    if (!DialogShowing()) {
        if (m_asked && m_dialog.GetAnswer() == CYesNoManager::kYes && m_hovered >= 0) {
            const int entry = m_deal[static_cast<size_t>(m_hovered)];
            LOG_INFO("screens", "tarot: the card at place %d (entry %d) was chosen", m_hovered, entry);
            m_state = kClosing;
            m_host.TarotChosen(entry);
        } else {
            HitTest();
        }
        m_asked = false;
        m_dialog.ResetAnswer();
    }
    DrawIllustrations(target);
    DrawCards(target);
    // The state is tested again because a yes handled above has already moved it to kClosing, and
    // no new question may follow.
    if (m_state == kRunning && m_click && m_hovered >= 0 && !DialogShowing()) {
        m_asked = true;
        m_dialog.Ask(kAskTarotCard);
    }
    target.AddDirtyRect(0, 0, kScreenW, kScreenH);
}

void CTarot::AddClickPoints(ClickPoints& out) const {
    if (m_state != kRunning || !IsRunning() || DialogShowing()) return;
    for (int k = 0; k < kPositions; ++k) {
        const Place& p = m_places[static_cast<size_t>(k)];
        if (p.has_card && p.face.HasSurface())
            AddCentre(out, kPlaceX[k], kPlaceY[k], p.face.GetWidth(), p.face.GetHeight());
    }
}

void CTarot::HitTest() {
    const engine::MousePos mouse = engine::GetMousePos();
    int hit = -1;
    // The first place hit wins where cards overlap. The right and bottom edges are exclusive: a
    // face 100 wide at x 614 covers 614 to 713.
    for (int k = 0; k < kPositions && hit < 0; ++k) {
        const Place& p = m_places[static_cast<size_t>(k)];
        if (!p.has_card || !p.face.HasSurface()) continue;
        const int x = kPlaceX[k], y = kPlaceY[k];
        if (mouse.x >= x && mouse.x < x + p.face.GetWidth() && mouse.y >= y && mouse.y < y + p.face.GetHeight())
            hit = k;
    }
    // Leaving the cards keeps the old place in m_previous for one frame; the next miss copies -1
    // there too, so a card entered later fades in alone.
    if (hit < 0) {
        m_previous = m_hovered;
        m_hovered = -1;
    } else if (hit != m_hovered) {
        m_previous = m_hovered;
        m_hovered = hit;
        // Both fades restart for the new card, and the old illustration fades out from full
        // strength.
        m_reading_fade = m_illustration_fade = 0;
    }
}

void CTarot::DrawIllustrations(engine::CDirectDrawSurface& target) {
    if (m_hovered < 0 && m_previous < 0) return;
    m_illustration_fade = std::min(255, m_illustration_fade + kIllustrationStep);
    auto draw = [&](int place, int opacity) {
        if (place < 0) return;
        engine::CDirectDrawSurface& s = m_places[static_cast<size_t>(place)].illustration;
        if (!s.HasSurface()) return;
        if (opacity >= 255) {
            target.InnerAlphaBlt(kIllustrationX, kIllustrationY, s.GetWidth(), s.GetHeight(), &s, 0, 0);
        } else {
            target.BitBltAlpha(kIllustrationX, kIllustrationY, s.GetWidth(), s.GetHeight(), &s, 0, 0, opacity);
        }
    };
    // The two opacities add up to 255: the first frame draws the old illustration at 240 and the
    // new one at 15. At 255, after 17 steps, only the hovered one is drawn.
    if (m_illustration_fade < 255) {
        draw(m_previous, 255 - m_illustration_fade);
        draw(m_hovered, m_illustration_fade);
    } else {
        draw(m_hovered, 255);
    }
}

void CTarot::DrawCards(engine::CDirectDrawSurface& target) {
    for (int k = 0; k < kPositions; ++k) {
        // DrawTable comes through here as well; at opening nothing is hovered, so the fade leads
        // to a table with every card face down.
        engine::CDirectDrawSurface& s = k == m_hovered ? m_places[static_cast<size_t>(k)].face : m_card_back;
        if (s.HasSurface()) target.InnerAlphaBlt(kPlaceX[k], kPlaceY[k], s.GetWidth(), s.GetHeight(), &s, 0, 0);
    }
    if (m_hovered < 0) return;
    engine::CDirectDrawSurface& reading = m_places[static_cast<size_t>(m_hovered)].reading;
    if (!reading.HasSurface()) return;
    // Steps of 10 reach 250 after 25 frames, and the 26th is capped at 255, from where the reading
    // is drawn without the fade.
    m_reading_fade = std::min(255, m_reading_fade + kReadingStep);
    if (m_reading_fade >= 255) {
        target.InnerAlphaBlt(kReadingX, kReadingY, reading.GetWidth(), reading.GetHeight(), &reading, 0, 0);
    } else {
        target.BitBltAlpha(kReadingX, kReadingY, reading.GetWidth(), reading.GetHeight(), &reading, 0, 0,
                           m_reading_fade);
    }
}

}  // namespace game
