// The image, zoom and letterbox commands of the scripts.
#include "game/scene/scene_commands.h"

#include <cmath>
#include <cstdlib>
#include <optional>

#include "base/log.h"
#include "engine/platform/cp932.h"
#include "game/scene/move_manager.h"
#include "game/scene/scene_args.h"

namespace game {
namespace {

bool IsOn(const TagView& tag, int index) { return IsOnArg(tag.Text(index)); }

Instant InstantFlag(const SceneCommandContext& c) { return c.host.IsInstant() ? Instant::Yes : Instant::No; }

// A command that changed a layer (`done` is the scene's 1 for an existing slot) has the scene
// composed again.
StepCode Changed(const SceneCommandContext& c, int done) {
    if (done) c.host.SetRedrawNeeded();
    return StepCode::GoOn;
}

// The end of an animated command that reached its object: the scene is composed again;
// outside instant mode, when argument wait_index is "ON", a timed wait of frames x 1000 / 30 ms.
StepCode AnimationWait(const SceneCommandContext& c, const TagView& tag, int wait_index) {
    // Also in instant mode: the end state that was just set must be composed.
    c.host.SetRedrawNeeded();
    if (c.host.IsInstant() || !IsOn(tag, wait_index)) return StepCode::GoOn;
    const int ms = AnimationWaitMs(tag.Number(1));
    // A wait that works out at 0 ms (or less) waits for nothing but still stops the loop,
    // so the script resumes in the next frame.
    if (ms <= 0) c.host.ClearTimedWait();
    else c.host.SetTimedWait(static_cast<uint32_t>(ms));
    return StepCode::Wait;
}

}  // namespace

// --- the table of layers -----------------------------------------------------------------

StepCode CmdImageCreate(const SceneCommandContext& c, const TagView& tag) {
    c.scene.Images().Create(tag.Number(0));
    c.host.SetRedrawNeeded();
    return StepCode::GoOn;
}

StepCode CmdImageInit(const SceneCommandContext& c, const TagView& tag) {
    if (tag.Is(0, "ALL")) {
        c.scene.Images().InitAll();
        return Changed(c, 1);
    }
    return Changed(c, c.scene.Images().Init(tag.Number(0)));
}

StepCode CmdBgInit(const SceneCommandContext& c, const TagView&) {
    c.scene.Images().BgInit();
    return Changed(c, 1);
}

StepCode CmdChrInit(const SceneCommandContext& c, const TagView&) {
    c.scene.Images().ChrInit();
    return Changed(c, 1);
}

// --- loading -----------------------------------------------------------------------------

StepCode CmdImage(const SceneCommandContext& c, const TagView& tag) {
    const int layer = tag.Number(0);
    const AbbreviationEntry* entry = c.abbreviations.Find(tag.Arg(1));
    if (!entry) return StepCode::GoOn;
    const Placement place = Placement::FromArgs(tag.Args(2, 3), tag.Resolver());
    const int done =
        c.scene.Images().LoadWithParts(layer, entry->file, entry->parts_file, entry->parts_x, entry->parts_y, place);
    if (done) c.host.MarkCgSeen(entry->file.c_str());
    return Changed(c, done);
}

StepCode CmdImageLoad(const SceneCommandContext& c, const TagView& tag) {
    const int layer = tag.Number(0);
    const std::string& file = tag.Text(1);
    const int done = c.scene.Images().Load(layer, file, Placement::FromArgs(tag.Args(2, 3), tag.Resolver()));
    if (done) c.host.MarkCgSeen(file.c_str());
    return Changed(c, done);
}

StepCode CmdImageLoadEye(const SceneCommandContext& c, const TagView& tag) {
    const int layer = tag.Number(0);
    if (tag.Is(1, "OFF")) return Changed(c, c.scene.Images().FreeEye(layer));
    // "-" takes the layer's own coordinate; any other text is a number (an absent one is 0).
    auto offset = [&](int index) -> std::optional<int> {
        if (IsKeepArg(tag.Text(index))) return std::nullopt;
        return tag.Number(index);
    };
    return Changed(c, c.scene.Images().LoadEye(layer, tag.Text(1), offset(2), offset(3)));
}

// --- place and look ----------------------------------------------------------------------

StepCode CmdImagePos(const SceneCommandContext& c, const TagView& tag) {
    return Changed(c, c.scene.Images().SetPos(tag.Number(0), Placement::FromArgs(tag.Args(1, 3), tag.Resolver())));
}

StepCode CmdImageVisible(const SceneCommandContext& c, const TagView& tag) {
    return Changed(c, c.scene.Images().SetVisible(tag.Number(0), IsOn(tag, 1)));
}

StepCode CmdImageRGBA(const SceneCommandContext& c, const TagView& tag) {
    return Changed(c, c.scene.Images().SetRGBA(tag.Number(0), ColorArgs::FromArgs(tag.Args(1, 4), tag.Resolver())));
}

StepCode CmdImageReverse(const SceneCommandContext& c, const TagView& tag) {
    return Changed(c, c.scene.Images().SetReverse(tag.Number(0), IsOn(tag, 1)));
}

StepCode CmdImageNegaposi(const SceneCommandContext& c, const TagView& tag) {
    return Changed(c, c.scene.Images().SetNegaposi(tag.Number(0), IsOn(tag, 1)));
}

StepCode CmdImageMono(const SceneCommandContext& c, const TagView& tag) {
    return Changed(c, c.scene.Images().SetMono(tag.Number(0), IsOn(tag, 1)));
}

StepCode CmdImageRate(const SceneCommandContext& c, const TagView& tag) {
    return Changed(c, c.scene.Images().SetRate(tag.Number(0), tag.Number(1)));
}

StepCode CmdImagePry(const SceneCommandContext& c, const TagView& tag) {
    const std::string& a = tag.Text(1);
    std::optional<int> priority;
    if (!a.empty() && !IsKeepArg(a)) priority = tag.Number(1);
    return Changed(c, c.scene.Images().SetPriority(tag.Number(0), priority));
}

StepCode CmdImageParts(const SceneCommandContext& c, const TagView& tag) {
    return Changed(c, c.scene.Images().SetParts(tag.Number(0), tag.Text(1), tag.Number(2), tag.Number(3)));
}

StepCode CmdImagePartsDel(const SceneCommandContext& c, const TagView& tag) {
    return Changed(c, c.scene.Images().ClearParts(tag.Number(0)));
}

StepCode CmdImageScroll(const SceneCommandContext& c, const TagView& tag) {
    // The speeds are decimal fractions of a pixel per frame, so they are read as floating point.
    // "nan" and "inf" read as numbers too, but an offset that is not finite has no pixel to
    // start from, so such a speed counts as 0.
    const bool on = IsOn(tag, 1);
    auto speed = [&](int index) {
        const double v = on ? std::strtod(tag.Arg(index), nullptr) : 0.0;
        return std::isfinite(v) ? v : 0.0;
    };
    const double dx = speed(2), dy = speed(3);
    return Changed(c, c.scene.Images().SetScroll(tag.Number(0), on, dx, dy));
}

// --- movements ---------------------------------------------------------------------------

StepCode CmdImageMove(const SceneCommandContext& c, const TagView& tag) {
    // A move on a layer that does not exist tells the loop so, and the loop simply goes on.
    const int done = c.scene.Images().Move(tag.Number(0), tag.Number(1), tag.Number(2), tag.Number(3),
                                           EaseFromArg(tag.Text(5)), EaseFromArg(tag.Text(6)), InstantFlag(c));
    if (!done) return StepCode::BadLayer;
    return AnimationWait(c, tag, 4);
}

StepCode CmdImageMoveRate(const SceneCommandContext& c, const TagView& tag) {
    if (!c.scene.Images().MoveRate(tag.Number(0), tag.Number(1), tag.Number(2), EaseFromArg(tag.Text(4)),
                                   InstantFlag(c)))
        return StepCode::GoOn;
    return AnimationWait(c, tag, 3);
}

StepCode CmdImageFade(const SceneCommandContext& c, const TagView& tag) {
    if (!c.scene.Images().Fade(tag.Number(0), tag.Number(1), IsOn(tag, 2), InstantFlag(c))) return StepCode::GoOn;
    return AnimationWait(c, tag, 3);
}

StepCode CmdImageShake(const SceneCommandContext& c, const TagView& tag) {
    if (!c.scene.Images().Shake(tag.Number(0), tag.Number(1), tag.Number(2), tag.Number(3), InstantFlag(c)))
        return StepCode::GoOn;
    return AnimationWait(c, tag, 4);
}

StepCode CmdImageShake2(const SceneCommandContext& c, const TagView& tag) {
    if (!c.scene.Images().Shake2(tag.Number(0), tag.Number(1), tag.Number(2), tag.Number(3), tag.Number(4),
                                 tag.Number(5), InstantFlag(c)))
        return StepCode::GoOn;
    return AnimationWait(c, tag, 6);
}

// --- zoom views --------------------------------------------------------------------------

StepCode CmdZoomCreate(const SceneCommandContext& c, const TagView& tag) {
    c.scene.Zooms().Create(tag.Number(0));
    return StepCode::GoOn;
}

StepCode CmdZoomInit(const SceneCommandContext& c, const TagView& tag) {
    if (tag.Is(0, "ALL")) c.scene.Zooms().InitAll();
    else c.scene.Zooms().Init(tag.Number(0));
    return StepCode::GoOn;
}

StepCode CmdZoomVisible(const SceneCommandContext& c, const TagView& tag) {
    c.scene.Zooms().SetVisible(tag.Number(0), IsOn(tag, 1));
    return StepCode::GoOn;
}

StepCode CmdZoomDst(const SceneCommandContext& c, const TagView& tag) {
    c.scene.Zooms().SetDst(tag.Number(0), tag.Number(1), tag.Number(2), tag.Number(3), tag.Number(4));
    return StepCode::GoOn;
}

StepCode CmdZoomSrc(const SceneCommandContext& c, const TagView& tag) {
    c.scene.Zooms().SetSrc(tag.Number(0), tag.Number(1), tag.Number(2), tag.Number(3), tag.Number(4));
    return StepCode::GoOn;
}

StepCode CmdZoomMove(const SceneCommandContext& c, const TagView& tag) {
    const int zoom = tag.Number(0);
    if (!c.scene.Zooms().At(zoom)) return StepCode::GoOn;
    const std::optional<ZoomPair> pair = ZoomPairFromName(tag.Text(2));
    if (pair) {
        c.scene.Zooms().Move(zoom, tag.Number(1), *pair, tag.Number(3), tag.Number(4), EaseFromArg(tag.Text(6)),
                             EaseFromArg(tag.Text(7)), InstantFlag(c));
    } else {
        // The wait below still paces the script as its author wrote it.
        LOG_WARN("script", "ZoomMove: no rectangle pair named %s", platform::Cp932ToUtf8(tag.Text(2)).c_str());
    }
    return AnimationWait(c, tag, 5);
}

StepCode CmdZoomFade(const SceneCommandContext& c, const TagView& tag) {
    if (!c.scene.Zooms().Fade(tag.Number(0), tag.Number(1), IsOn(tag, 2), InstantFlag(c))) return StepCode::GoOn;
    return AnimationWait(c, tag, 3);
}

// --- the letterbox -----------------------------------------------------------------------

StepCode CmdRkoScope(const SceneCommandContext& c, const TagView& tag) {
    c.scene.SetLetterbox(IsOn(tag, 0), IsOn(tag, 1));
    c.host.SetRedrawNeeded();
    return StepCode::GoOn;
}

}  // namespace game
