// The scenario's sound commands as the interpreter runs them: each reads its tag (a channel
// number, keywords kept as written, which the channels compare without case, and resolved
// numbers) and makes one call on the script channels. All of them go on with the script.
#pragma once
#include "game/sound/sound_channels.h"
#include "game/task/step_code.h"
#include "game/task/tag_view.h"

namespace game {

/// SoundInit channel | "ALL".
StepCode CmdSoundInit(SoundChannels& sound, const TagView& tag);
/// SoundLoad channel, file.
StepCode CmdSoundLoad(SoundChannels& sound, const TagView& tag);
/// SoundPlay channel, file, fade ("ON"), fade ms.
StepCode CmdSoundPlay(SoundChannels& sound, const TagView& tag);
/// SoundRun channel, "Play" | "Pause" | "Stop", fade ("ON"), fade ms.
StepCode CmdSoundRun(SoundChannels& sound, const TagView& tag);
/// SoundLoop channel, "OFF" (anything else loops).
StepCode CmdSoundLoop(SoundChannels& sound, const TagView& tag);
/// SoundDir channel, "Left" | "Right" (anything else centres).
StepCode CmdSoundDir(SoundChannels& sound, const TagView& tag);
/// SoundMute channel, "ON".
StepCode CmdSoundMute(SoundChannels& sound, const TagView& tag);
/// SoundVolume channel, volume, ms: an empty third argument sets the volume at once; any other
/// value is a time, even 0.
StepCode CmdSoundVolume(SoundChannels& sound, const TagView& tag);
/// SoundLoopPos channel, ms.
StepCode CmdSoundLoopPos(SoundChannels& sound, const TagView& tag);
/// SoundFade channel, "In" (anything else fades out), ms.
StepCode CmdSoundFade(SoundChannels& sound, const TagView& tag);

}  // namespace game
