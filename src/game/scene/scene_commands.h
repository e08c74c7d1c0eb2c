// The image, zoom and letterbox commands as the interpreter runs them: each reads its tag into
// the argument forms of the scene (numbers that may name variables, "-", "ON"/"OFF", "ALL",
// the placement keywords) and makes one call on the scene; the animated ones then decide the
// wait.
#pragma once
#include "game/scene/abbreviation_table.h"
#include "game/scene/scene.h"
#include "game/scene/scene_command_host.h"
#include "game/task/step_code.h"
#include "game/task/tag_view.h"

namespace game {

/// What the scene commands reach: the scene, the image abbreviations of Image, the interpreter.
struct SceneCommandContext {
    Scene& scene;
    const AbbreviationTable& abbreviations;
    SceneCommandHost& host;
};

// The table of layers. A command that changed an existing layer has the scene composed again.
StepCode CmdImageCreate(const SceneCommandContext& c, const TagView& tag);
StepCode CmdImageInit(const SceneCommandContext& c, const TagView& tag);
StepCode CmdBgInit(const SceneCommandContext& c, const TagView& tag);
StepCode CmdChrInit(const SceneCommandContext& c, const TagView& tag);
// Loading (a loaded picture is marked seen).
StepCode CmdImage(const SceneCommandContext& c, const TagView& tag);
StepCode CmdImageLoad(const SceneCommandContext& c, const TagView& tag);
StepCode CmdImageLoadEye(const SceneCommandContext& c, const TagView& tag);
// Place and look.
StepCode CmdImagePos(const SceneCommandContext& c, const TagView& tag);
StepCode CmdImageVisible(const SceneCommandContext& c, const TagView& tag);
StepCode CmdImageRGBA(const SceneCommandContext& c, const TagView& tag);
StepCode CmdImageReverse(const SceneCommandContext& c, const TagView& tag);
StepCode CmdImageNegaposi(const SceneCommandContext& c, const TagView& tag);
StepCode CmdImageMono(const SceneCommandContext& c, const TagView& tag);
StepCode CmdImageRate(const SceneCommandContext& c, const TagView& tag);
StepCode CmdImagePry(const SceneCommandContext& c, const TagView& tag);
StepCode CmdImageParts(const SceneCommandContext& c, const TagView& tag);
StepCode CmdImagePartsDel(const SceneCommandContext& c, const TagView& tag);
StepCode CmdImageScroll(const SceneCommandContext& c, const TagView& tag);
// Movements: Wait when the wait argument is "ON" outside instant mode; ImageMove on a layer
// that does not exist gives BadLayer.
StepCode CmdImageMove(const SceneCommandContext& c, const TagView& tag);
StepCode CmdImageMoveRate(const SceneCommandContext& c, const TagView& tag);
StepCode CmdImageFade(const SceneCommandContext& c, const TagView& tag);
StepCode CmdImageShake(const SceneCommandContext& c, const TagView& tag);
StepCode CmdImageShake2(const SceneCommandContext& c, const TagView& tag);
// Zoom views.
StepCode CmdZoomCreate(const SceneCommandContext& c, const TagView& tag);
StepCode CmdZoomInit(const SceneCommandContext& c, const TagView& tag);
StepCode CmdZoomVisible(const SceneCommandContext& c, const TagView& tag);
StepCode CmdZoomDst(const SceneCommandContext& c, const TagView& tag);
StepCode CmdZoomSrc(const SceneCommandContext& c, const TagView& tag);
StepCode CmdZoomMove(const SceneCommandContext& c, const TagView& tag);
StepCode CmdZoomFade(const SceneCommandContext& c, const TagView& tag);
// The letterbox.
StepCode CmdRkoScope(const SceneCommandContext& c, const TagView& tag);

}  // namespace game
