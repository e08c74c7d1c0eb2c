// The interpreter's image and zoom commands: each splits its tag into the argument forms of
// the scene (numbers that may name variables, "-", "ON"/"OFF", "ALL", the placement
// keywords) and makes one call on the scene; the animated ones then decide the wait.
#include <cmath>
#include <cstdlib>

#include "base/log.h"
#include "engine/platform/cp932.h"
#include "game/script/game_main.h"
#include "game/script/variable_commands.h"

namespace game {
namespace {

bool IsOn(const char* tag, int index) { return IsOnArg(ArgText(tag, index)); }
bool IsAll(const char* tag, int index) { return CScriptParser::EqualsNoCase(ArgText(tag, index).c_str(), "ALL"); }

}  // namespace

std::vector<std::string> CGameMain::Args(const char* tag, int from, int count) const {
    std::vector<std::string> args;
    for (int i = 0; i < count; ++i) args.push_back(ArgText(tag, from + i));
    return args;
}

NumberResolver CGameMain::Resolver() const {
    return [this](const std::string& text) { return ResolveNumber(m_variables, text.c_str()); };
}

StepCode CGameMain::Changed(int done) {
    if (done) m_redraw_needed = true;
    return StepCode::GoOn;
}

StepCode CGameMain::AnimationWait(const char* tag, int wait_index) {
    // Also in instant mode: the end state that was just set must be composed.
    m_redraw_needed = true;
    if (IsInstant() || !IsOn(tag, wait_index)) return StepCode::GoOn;
    const int ms = AnimationWaitMs(Number(tag, 1));
    // A wait that works out at 0 ms (or less) waits for nothing but still stops the loop,
    // so the script resumes in the next frame.
    if (ms <= 0) ClearTimedWait();
    else SetTimedWait(static_cast<uint32_t>(ms));
    return StepCode::Wait;
}

// --- the table of layers -----------------------------------------------------------------

StepCode CGameMain::CmdImageCreate(const char* tag, int) {
    m_scene.Images().Create(Number(tag, 0));
    m_redraw_needed = true;
    return StepCode::GoOn;
}

StepCode CGameMain::CmdImageInit(const char* tag, int) {
    if (IsAll(tag, 0)) {
        m_scene.Images().InitAll();
        return Changed(1);
    }
    return Changed(m_scene.Images().Init(Number(tag, 0)));
}

StepCode CGameMain::CmdBgInit(const char*, int) {
    m_scene.Images().BgInit();
    return Changed(1);
}

StepCode CGameMain::CmdChrInit(const char*, int) {
    m_scene.Images().ChrInit();
    return Changed(1);
}

// --- loading -----------------------------------------------------------------------------

StepCode CGameMain::CmdImage(const char* tag, int) {
    const int layer = Number(tag, 0);
    const std::string key = ArgText(tag, 1);
    const AbbreviationEntry* entry = m_abbreviations.Find(key.c_str());
    if (!entry) return StepCode::GoOn;
    const Placement place = Placement::FromArgs(Args(tag, 2, 3), Resolver());
    const int done = m_scene.Images().LoadWithParts(layer, entry->file, entry->parts_file, entry->parts_x,
                                                    entry->parts_y, place);
    if (done) MarkCgSeen(entry->file.c_str());
    return Changed(done);
}

StepCode CGameMain::CmdImageLoad(const char* tag, int) {
    const int layer = Number(tag, 0);
    const std::string file = ArgText(tag, 1);
    const int done = m_scene.Images().Load(layer, file, Placement::FromArgs(Args(tag, 2, 3), Resolver()));
    if (done) MarkCgSeen(file.c_str());
    return Changed(done);
}

StepCode CGameMain::CmdImageLoadEye(const char* tag, int) {
    const int layer = Number(tag, 0);
    const std::string file = ArgText(tag, 1);
    if (CScriptParser::EqualsNoCase(file.c_str(), "OFF")) return Changed(m_scene.Images().FreeEye(layer));
    // "-" takes the layer's own coordinate; any other text is a number (an absent one is 0).
    auto offset = [&](int index) -> std::optional<int> {
        const std::string a = ArgText(tag, index);
        if (IsKeepArg(a)) return std::nullopt;
        return ResolveNumber(m_variables, a.c_str());
    };
    return Changed(m_scene.Images().LoadEye(layer, file, offset(2), offset(3)));
}

// --- place and look ----------------------------------------------------------------------

StepCode CGameMain::CmdImagePos(const char* tag, int) {
    return Changed(m_scene.Images().SetPos(Number(tag, 0), Placement::FromArgs(Args(tag, 1, 3), Resolver())));
}

StepCode CGameMain::CmdImageVisible(const char* tag, int) {
    return Changed(m_scene.Images().SetVisible(Number(tag, 0), IsOn(tag, 1)));
}

StepCode CGameMain::CmdImageRGBA(const char* tag, int) {
    return Changed(m_scene.Images().SetRGBA(Number(tag, 0), ColorArgs::FromArgs(Args(tag, 1, 4), Resolver())));
}

StepCode CGameMain::CmdImageReverse(const char* tag, int) {
    return Changed(m_scene.Images().SetReverse(Number(tag, 0), IsOn(tag, 1)));
}

StepCode CGameMain::CmdImageNegaposi(const char* tag, int) {
    return Changed(m_scene.Images().SetNegaposi(Number(tag, 0), IsOn(tag, 1)));
}

StepCode CGameMain::CmdImageMono(const char* tag, int) {
    return Changed(m_scene.Images().SetMono(Number(tag, 0), IsOn(tag, 1)));
}

StepCode CGameMain::CmdImageRate(const char* tag, int) {
    return Changed(m_scene.Images().SetRate(Number(tag, 0), Number(tag, 1)));
}

StepCode CGameMain::CmdImagePry(const char* tag, int) {
    const std::string a = ArgText(tag, 1);
    std::optional<int> priority;
    if (!a.empty() && !IsKeepArg(a)) priority = ResolveNumber(m_variables, a.c_str());
    return Changed(m_scene.Images().SetPriority(Number(tag, 0), priority));
}

StepCode CGameMain::CmdImageParts(const char* tag, int) {
    return Changed(m_scene.Images().SetParts(Number(tag, 0), ArgText(tag, 1), Number(tag, 2), Number(tag, 3)));
}

StepCode CGameMain::CmdImagePartsDel(const char* tag, int) {
    return Changed(m_scene.Images().ClearParts(Number(tag, 0)));
}

StepCode CGameMain::CmdImageScroll(const char* tag, int) {
    // The speeds are decimal fractions of a pixel per frame, so they are read as floating point.
    // "nan" and "inf" read as numbers too, but an offset that is not finite has no pixel to
    // start from, so such a speed counts as 0.
    const bool on = IsOn(tag, 1);
    auto speed = [&](int index) {
        const double v = on ? std::strtod(ArgText(tag, index).c_str(), nullptr) : 0.0;
        return std::isfinite(v) ? v : 0.0;
    };
    const double dx = speed(2), dy = speed(3);
    return Changed(m_scene.Images().SetScroll(Number(tag, 0), on, dx, dy));
}

// --- movements ---------------------------------------------------------------------------

StepCode CGameMain::CmdImageMove(const char* tag, int) {
    // A move on a layer that does not exist tells the loop so, and the loop simply goes on.
    const int done = m_scene.Images().Move(Number(tag, 0), Number(tag, 1), Number(tag, 2), Number(tag, 3),
                                           EaseFromArg(ArgText(tag, 5)), EaseFromArg(ArgText(tag, 6)),
                                           InstantFlag());
    if (!done) return StepCode::BadLayer;
    return AnimationWait(tag, 4);
}

StepCode CGameMain::CmdImageMoveRate(const char* tag, int) {
    if (!m_scene.Images().MoveRate(Number(tag, 0), Number(tag, 1), Number(tag, 2), EaseFromArg(ArgText(tag, 4)),
                                   InstantFlag()))
        return StepCode::GoOn;
    return AnimationWait(tag, 3);
}

StepCode CGameMain::CmdImageFade(const char* tag, int) {
    if (!m_scene.Images().Fade(Number(tag, 0), Number(tag, 1), IsOn(tag, 2), InstantFlag())) return StepCode::GoOn;
    return AnimationWait(tag, 3);
}

StepCode CGameMain::CmdImageShake(const char* tag, int) {
    if (!m_scene.Images().Shake(Number(tag, 0), Number(tag, 1), Number(tag, 2), Number(tag, 3), InstantFlag()))
        return StepCode::GoOn;
    return AnimationWait(tag, 4);
}

StepCode CGameMain::CmdImageShake2(const char* tag, int) {
    if (!m_scene.Images().Shake2(Number(tag, 0), Number(tag, 1), Number(tag, 2), Number(tag, 3), Number(tag, 4),
                                 Number(tag, 5), InstantFlag()))
        return StepCode::GoOn;
    return AnimationWait(tag, 6);
}

// --- zoom views --------------------------------------------------------------------------

StepCode CGameMain::CmdZoomCreate(const char* tag, int) {
    m_scene.Zooms().Create(Number(tag, 0));
    return StepCode::GoOn;
}

StepCode CGameMain::CmdZoomInit(const char* tag, int) {
    if (IsAll(tag, 0)) m_scene.Zooms().InitAll();
    else m_scene.Zooms().Init(Number(tag, 0));
    return StepCode::GoOn;
}

StepCode CGameMain::CmdZoomVisible(const char* tag, int) {
    m_scene.Zooms().SetVisible(Number(tag, 0), IsOn(tag, 1));
    return StepCode::GoOn;
}

StepCode CGameMain::CmdZoomDst(const char* tag, int) {
    m_scene.Zooms().SetDst(Number(tag, 0), Number(tag, 1), Number(tag, 2), Number(tag, 3), Number(tag, 4));
    return StepCode::GoOn;
}

StepCode CGameMain::CmdZoomSrc(const char* tag, int) {
    m_scene.Zooms().SetSrc(Number(tag, 0), Number(tag, 1), Number(tag, 2), Number(tag, 3), Number(tag, 4));
    return StepCode::GoOn;
}

StepCode CGameMain::CmdZoomMove(const char* tag, int) {
    const int zoom = Number(tag, 0);
    if (!m_scene.Zooms().At(zoom)) return StepCode::GoOn;
    const std::optional<ZoomPair> pair = ZoomPairFromName(ArgText(tag, 2));
    if (pair) {
        m_scene.Zooms().Move(zoom, Number(tag, 1), *pair, Number(tag, 3), Number(tag, 4), EaseFromArg(ArgText(tag, 6)),
                             EaseFromArg(ArgText(tag, 7)), InstantFlag());
    } else {
        // The wait below still paces the script as its author wrote it.
        LOG_WARN("script", "ZoomMove: no rectangle pair named %s", platform::Cp932ToUtf8(ArgText(tag, 2)).c_str());
    }
    return AnimationWait(tag, 5);
}

StepCode CGameMain::CmdZoomFade(const char* tag, int) {
    if (!m_scene.Zooms().Fade(Number(tag, 0), Number(tag, 1), IsOn(tag, 2), InstantFlag())) return StepCode::GoOn;
    return AnimationWait(tag, 3);
}

// --- the letterbox -----------------------------------------------------------------------

StepCode CGameMain::CmdRkoScope(const char* tag, int) {
    m_scene.SetLetterbox(IsOn(tag, 0), IsOn(tag, 1));
    m_redraw_needed = true;
    return StepCode::GoOn;
}

}  // namespace game
