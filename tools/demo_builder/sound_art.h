// The sample game's sounds, made by code: music from a small synthesiser, effects, the
// click sound, and the voices of its two speakers.
#pragma once
#include <vector>

#include "generated_assets.h"

namespace demo_builder {

/// Appends the sounds (slot 2), always the same names in the same order:
/// - "bgm01.ogg": the play music, 12 s at 120 beats a minute; a 4 s opening, then an 8 s
///   part written to be repeated: play it with a loop position of 4000 ms;
/// - "title.ogg": the title music, 8 s, repeating whole;
/// - "select1.ogg": the click of the menus;
/// - "se_chime.wav" (16-bit PCM) and "se_knock.wav" (IMA ADPCM): effects;
/// - "bgm02.ogg" (the rain music) and "bgm03.ogg" (the spring music): 12 s each, made like
///   "bgm01.ogg" to be played with a loop position of 4000 ms;
/// - "se_rain.ogg" (4 s of rain, repeating whole) and "se_thunder.wav" (16-bit PCM);
/// - "haru_001.ogg" to "haru_003.ogg" and "haru_101.ogg" to "haru_109.ogg": the lines of
///   ハル, Ogg Vorbis;
/// - "aki_001.mp3", "aki_002.mp3" and "aki_101.mp3" to "aki_109.mp3": the lines of アキ,
///   MPEG-1 Layer 3.
/// Voices are spoken by espeak-ng when it is installed, else they are tones shaped like
/// syllables; MP3 needs ffmpeg with libmp3lame, else those voices are Ogg Vorbis under the
/// same names (the game recognises sounds by content). Each fallback prints one line.
void AddDemoSounds(std::vector<GeneratedAsset>& assets);

/// Interleaved float samples (-1..1) as Ogg Vorbis, the same bytes for the same samples.
std::vector<uint8_t> EncodeOggVorbis(const std::vector<float>& samples, int channels, int rate, float quality);

/// Mono 16-bit samples as a RIFF WAVE file of IMA ADPCM (format tag 0x11) in blocks of
/// `block_align` bytes; the last block is filled up with silence.
std::vector<uint8_t> EncodeImaAdpcmWave(const std::vector<int16_t>& samples, int rate, int block_align = 512);

/// Mono or stereo 16-bit samples as a RIFF WAVE file of PCM.
std::vector<uint8_t> EncodePcmWave(const std::vector<int16_t>& samples, int channels, int rate);

}  // namespace demo_builder
