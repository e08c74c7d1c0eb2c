// The sample game's sounds: a small synthesiser (sine, soft square and triangle voices
// with envelopes) for the music and effects, encoders for Ogg Vorbis, PCM and IMA ADPCM
// WAVE, and the voices, spoken by espeak-ng and made MP3 by ffmpeg where they exist.
#include "sound_art.h"

#include <vorbis/vorbisenc.h>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "game/resources/archive_slots.h"

namespace demo_builder {
namespace {

// Builds each sound in memory and appends it, encoded, to the asset list. Music and tuned effects
// are lists of notes mixed into interleaved stereo floats, while noise effects are computed sample
// by sample from fixed seeds. Voices come as mono 16-bit samples from an external speech program,
// or from a tone generator when that fails. The encoders at the end turn either kind of sample
// into file bytes, and a temporary directory carries data to and from the external programs.
constexpr int kMusicRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// ---- the synthesiser ----------------------------------------------------------------

enum class Wave { Sine, Square, Triangle, Bell };

// The notes below fill these members by position, so their order matters; the envelope fields are
// mostly set afterwards by name.
struct Note {
    double start;   // seconds
    double length;  // seconds the key is held; the release follows
    int midi;       // 69 is A 440 Hz
    double amp;
    Wave wave;
    double pan = 0;  // -1 left .. 1 right
    // Attack and decay run inside the held length and are cut short if it ends first; only the
    // release adds time, so a note sounds for length + release.
    double attack = 0.01, decay = 0.15, sustain = 0.6, release = 0.2;
};

// Twelve semitones double the frequency: 81 gives 880 Hz, 57 gives 220 Hz.
double Frequency(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Takes the phase in radians. The Bell weights add up to 1, so that voice stays within -1 to 1
// before the note's amplitude is applied.
double Oscillator(Wave w, double phase) {
    switch (w) {
    case Wave::Sine: return std::sin(phase);
    case Wave::Square:  // the first odd harmonics only: round enough not to alias
        return (std::sin(phase) + std::sin(3 * phase) / 3 + std::sin(5 * phase) / 5 + std::sin(7 * phase) / 7) * 0.9;
    case Wave::Triangle: return std::sin(phase) - std::sin(3 * phase) / 9 + std::sin(5 * phase) / 25;
    case Wave::Bell:  // inharmonic partials, the higher ones dying sooner (see Envelope)
        return std::sin(phase) * 0.6 + std::sin(2.76 * phase) * 0.3 + std::sin(5.4 * phase) * 0.1;
    }
    return 0;
}

// Gives the gain at t seconds after the note starts. A zero attack or decay skips its branch, so
// neither is ever a divisor of zero.
double Envelope(const Note& n, double t) {
    if (t < 0) return 0;
    double level;
    if (t < n.attack) {
        level = t / n.attack;
    } else if (t < n.attack + n.decay) {
        // Falls in a straight line from 1 to the sustain level: with the default fields, halfway
        // through the decay at t = 0.085 the level is 1 - 0.4 * 0.5 = 0.8.
        level = 1 - (1 - n.sustain) * (t - n.attack) / n.decay;
    } else {
        level = n.sustain;
    }
    if (t > n.length) {
        // The release scales whatever the attack or decay gives at that moment, so a key let go
        // early does not jump to the sustain level. With a release of 0.2, the factor 0.05 s after
        // the key is 0.75.
        const double r = (t - n.length) / n.release;
        level *= r >= 1 ? 0 : 1 - r;
    }
    return level;
}

// Stereo float samples of `seconds`, each note added where it sounds.
std::vector<float> Render(const std::vector<Note>& notes, double seconds, int rate) {
    // Fixes the length whatever the notes need: 12 s at 44100 make 529200 frames, two floats each.
    const size_t frames = static_cast<size_t>(seconds * rate);
    std::vector<float> out(frames * 2, 0.0f);
    for (const Note& n : notes) {
        const size_t first = static_cast<size_t>(n.start * rate);
        // A tail that runs past the end is cut here, so a piece meant to loop must let its notes
        // finish in time. The extra frame makes up for the truncation.
        const size_t last = std::min(frames, static_cast<size_t>((n.start + n.length + n.release) * rate) + 1);
        const double step = 2 * kPi * Frequency(n.midi) / rate;
        // Equal-power panning: the squares of both gains add up to amp squared. Centre gives each
        // side about 0.707 of amp, and -1 gives the left all of it. A pan outside -1 to 1 would
        // take the root of a negative number.
        const double left = n.amp * std::sqrt((1 - n.pan) / 2), right = n.amp * std::sqrt((1 + n.pan) / 2);
        for (size_t f = first; f < last; ++f) {
            const double t = double(f - first) / rate;
            // Phase counts from the note's own first frame, so each note starts at a sine of zero,
            // without a step.
            const double v = Oscillator(n.wave, step * double(f - first)) * Envelope(n, t);
            out[2 * f] += static_cast<float>(v * left);
            out[2 * f + 1] += static_cast<float>(v * right);
        }
    }
    // Overlapping notes simply add up, so the mix is limited only here; the conversion to 16 bits
    // relies on this range.
    for (float& s : out) s = std::clamp(s, -1.0f, 1.0f);
    return out;
}

// Chord tones over a root (major or minor triad).
void AddChord(std::vector<Note>& notes, double start, double length, int root, bool minor, double amp) {
    // Semitones above the root; the fifth is 7 in both kinds. Root 60 gives 60, 64, 67 in major
    // and 60, 63, 67 in minor.
    const int third = minor ? 3 : 4;
    const int tones[3] = {root, root + third, root + 7};
    for (int i = 0; i < 3; ++i) {
        // The pan spreads the chord: root at -0.4, third in the centre, fifth at 0.4.
        Note n{start, length, tones[i], amp, Wave::Sine, -0.4 + 0.4 * i};
        n.attack = 0.3;
        n.decay = 0.5;
        n.sustain = 0.7;
        // A chord held for 1.6 s is silent after 1.85 s, inside a 2 s bar, so neighbouring chords
        // do not blur.
        n.release = 0.25;
        notes.push_back(n);
    }
}

// The play music. 120 beats a minute, 2 s a bar: two bars of opening on the tonic and the
// dominant, then four bars (C, Am, F, G) whose last notes die away before the end, so that
// jumping back to 4.0 s at the end continues the piece without a seam.
std::vector<float> PlayMusic() {
    std::vector<Note> notes;
    const double beat = 0.5;
    AddChord(notes, 0.0, 1.6, 60, false, 0.10);
    AddChord(notes, 2.0, 1.6, 55, false, 0.10);
    for (int i = 0; i < 8; ++i) {  // a rising arpeggio over the opening
        const int arp[8] = {60, 64, 67, 72, 59, 62, 67, 71};
        // Each note lasts 0.3 + 0.2 = 0.5 s, one beat. The last starts at 3.5 s and is gone at 4.0
        // s, so nothing of the opening rings into the repeated part, which would differ on the
        // second pass.
        Note n{i * beat, 0.3, arp[i] + 12, 0.12, Wave::Triangle, 0.3};
        notes.push_back(n);
    }
    const int roots[4] = {48, 45, 41, 43};
    const bool minor[4] = {false, true, false, false};
    const int melody[4][4] = {{76, 74, 72, 67}, {69, 72, 76, 74}, {77, 76, 74, 72}, {71, 74, 79, 74}};
    for (int bar = 0; bar < 4; ++bar) {
        const double t = 4.0 + bar * 2.0;
        AddChord(notes, t, 1.6, roots[bar] + 12, minor[bar], 0.08);
        for (int b = 0; b < 4; ++b) {
            // The bass swings by an octave: even beats play the listed root, odd beats 12 above
            // it, so the first bar goes 48, 60, 48, 60.
            Note bass{t + b * beat, 0.35, roots[bar] - (b % 2 ? 0 : 12) + 12, 0.16, Wave::Square, -0.2};
            bass.release = 0.1;
            notes.push_back(bass);
            // The last lead starts at 11.5 s and ends at 11.98 s. Lengthening it or its release by
            // more than 0.02 s would cut it at the loop point.
            Note lead{t + b * beat, 0.4, melody[bar][b], 0.16, Wave::Sine, 0.2};
            lead.release = 0.08;
            notes.push_back(lead);
        }
    }
    return Render(notes, 12.0, kMusicRate);
}

// The title music: four slow bars (F, G, Em, Am) of pads and a bell line; it repeats whole.
std::vector<float> TitleMusic() {
    std::vector<Note> notes;
    const int roots[4] = {53, 55, 52, 57};
    const bool minor[4] = {false, false, true, true};
    const int bells[4][2] = {{81, 77}, {79, 74}, {76, 79}, {72, 76}};
    for (int bar = 0; bar < 4; ++bar) {
        const double t = bar * 2.0;
        // The last pad starts at 6.0 s and is silent at 7.75 s, which keeps the seam at 8 s quiet.
        AddChord(notes, t, 1.5, roots[bar], minor[bar], 0.11);
        for (int i = 0; i < 2; ++i) {
            Note bell{t + i * 1.0, 0.2, bells[bar][i], 0.14, Wave::Bell, 0.25};
            // The decay is longer than the note: the level is still about 0.68 when the key is let
            // go at 0.2 s, and the short release ends the bell at 0.3 s.
            bell.decay = 0.6;
            bell.sustain = 0.0;
            bell.release = 0.1;
            notes.push_back(bell);
        }
    }
    return Render(notes, 8.0, kMusicRate);
}

// The rain music, for the second chapter: 120 beats a minute like the play music, but moving
// in half notes: a 4 s opening on A minor, then four bars (Am, F, Dm, E) to repeat from 4.0 s,
// a soft square bass and a bell that answers the melody. Every note dies before 12 s.
std::vector<float> RainMusic() {
    std::vector<Note> notes;
    // The opening chord ends at 3.85 s, before the repeated part begins.
    AddChord(notes, 0.0, 3.6, 57, true, 0.09);
    for (int i = 0; i < 4; ++i) {
        // Four falling drops (81, 78, 75, 72), 0.9 s apart, move from right to left as the pan
        // goes from 0.4 to -0.35.
        Note drop{0.5 + i * 0.9, 0.1, 81 - 3 * i, 0.10, Wave::Bell, 0.4 - 0.25 * i};
        drop.decay = 0.7;
        drop.sustain = 0.0;
        notes.push_back(drop);
    }
    const int roots[4] = {45, 41, 38, 40};
    const bool minor[4] = {true, false, true, false};
    const int melody[4][2] = {{76, 72}, {77, 72}, {74, 77}, {76, 71}};
    for (int bar = 0; bar < 4; ++bar) {
        const double t = 4.0 + bar * 2.0;
        AddChord(notes, t, 1.6, roots[bar] + 12, minor[bar], 0.07);
        for (int b = 0; b < 2; ++b) {
            // Unlike in the play music the bass stays on the listed root, an octave below the
            // chord's.
            Note bass{t + b * 1.0, 0.7, roots[bar], 0.13, Wave::Square, -0.2};
            bass.release = 0.15;
            notes.push_back(bass);
            Note lead{t + b * 1.0, 0.75, melody[bar][b], 0.14, Wave::Triangle, 0.15};
            lead.release = 0.15;
            notes.push_back(lead);
            // The answer comes half a second after the melody note, an octave higher and on the
            // left. The last one starts at 11.5 s and ends at 11.8 s.
            Note bell{t + b * 1.0 + 0.5, 0.1, melody[bar][b] + 12, 0.06, Wave::Bell, -0.4};
            bell.decay = 0.4;
            bell.sustain = 0.0;
            notes.push_back(bell);
        }
    }
    return Render(notes, 12.0, kMusicRate);
}

// The spring and ending music: F major, bright bells over pads (F, C, Dm, Bb), a 4 s opening
// and an 8 s part to repeat from 4.0 s, like the play music.
std::vector<float> SpringMusic() {
    std::vector<Note> notes;
    AddChord(notes, 0.0, 1.6, 53, false, 0.10);
    AddChord(notes, 2.0, 1.6, 48, false, 0.10);
    for (int i = 0; i < 8; ++i) {
        const int arp[8] = {65, 69, 72, 77, 64, 67, 72, 76};
        // With the default release each bell ends after 0.45 s, before the next one at 0.5 s, and
        // the last is over by 3.95 s.
        Note n{i * 0.5, 0.25, arp[i] + 12, 0.09, Wave::Bell, -0.3};
        n.decay = 0.5;
        n.sustain = 0.1;
        notes.push_back(n);
    }
    const int roots[4] = {41, 48, 38, 46};
    const bool minor[4] = {false, false, true, false};
    const int melody[4][4] = {{81, 79, 77, 72}, {79, 76, 72, 76}, {77, 74, 69, 74}, {74, 77, 79, 72}};
    for (int bar = 0; bar < 4; ++bar) {
        const double t = 4.0 + bar * 2.0;
        AddChord(notes, t, 1.6, roots[bar] + 12, minor[bar], 0.08);
        for (int b = 0; b < 4; ++b) {
            // The same octave swing as in the play music. The last bass note ends at 11.9 s and
            // the last lead at 11.96 s, so the jump back meets silence.
            Note bass{t + b * 0.5, 0.3, roots[bar] - (b % 2 ? 0 : 12) + 12, 0.13, Wave::Triangle, -0.2};
            bass.release = 0.1;
            notes.push_back(bass);
            Note lead{t + b * 0.5, 0.38, melody[bar][b], 0.14, Wave::Sine, 0.2};
            lead.release = 0.08;
            notes.push_back(lead);
        }
    }
    return Render(notes, 12.0, kMusicRate);
}

// Rain on a roof, 4 s to repeat whole: filtered noise from a fixed generator whose level
// swells gently, faded over 10 ms at both ends so that the loop has no click.
std::vector<float> RainNoise() {
    const size_t frames = static_cast<size_t>(4.0 * kMusicRate);
    std::vector<float> out(frames * 2);
    uint32_t seed = 424242;
    double low[2] = {0, 0}, high[2] = {0, 0};
    for (size_t f = 0; f < frames; ++f) {
        const double t = double(f) / kMusicRate;
        // One full sine over the 4 s, so the level, between 0.6 and 1.0, meets itself where the
        // loop restarts.
        const double swell = 0.8 + 0.2 * std::sin(2 * kPi * t / 4.0);
        const double edge = std::min({1.0, t / 0.01, (4.0 - t) / 0.01});
        for (int c = 0; c < 2; ++c) {
            // The unsigned product wraps by definition, so each run gives the same noise. Both
            // channels draw from the one sequence in turn, which makes left and right differ.
            seed = seed * 1103515245u + 12345u;
            // Fifteen bits, 0 to 32767, become a value from -1 to just under 1.
            const double noise = double((seed >> 16) & 0x7FFF) / 16384.0 - 1.0;
            low[c] += (noise - low[c]) * 0.35;
            // A much slower follower tracks the low end; subtracting it below leaves a middle
            // band. Both filters stay within -1 to 1, so the output cannot pass 0.7 and needs no
            // clamp.
            high[c] += (low[c] - high[c]) * 0.02;
            out[2 * f + static_cast<size_t>(c)] = static_cast<float>((low[c] - high[c]) * 0.35 * swell * edge);
        }
    }
    return out;
}

// Thunder far away: a rumble of low-passed noise that swells and dies over 2.5 s.
std::vector<int16_t> ThunderEffect() {
    constexpr int rate = 22050;
    std::vector<int16_t> out(static_cast<size_t>(rate * 2.5));
    uint32_t seed = 777;
    double a = 0, b = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / rate;
        seed = seed * 1103515245u + 12345u;
        const double noise = double((seed >> 16) & 0x7FFF) / 16384.0 - 1.0;
        // Two smoothing stages in a row leave mainly the deep part of the noise, and much less of
        // its level; the factor 9 below makes up for that before the clamp.
        a += (noise - a) * 0.05;
        b += (a - b) * 0.08;
        // A rise over 0.15 s, an exponential fall and a slow wobble between 0.5 and 1.5. By 2.5 s
        // the fall alone has reached about 0.02, so the cut at the end is faint.
        const double env = std::min(1.0, t / 0.15) * std::exp(-t * 1.6) * (1.0 + 0.5 * std::sin(t * 9.0));
        out[i] = static_cast<int16_t>(std::clamp(b * 9.0 * env, -1.0, 1.0) * 30000);
    }
    return out;
}

// Two short blips: the first is over after 0.01 + 0.02 = 0.03 s, just when its higher copy begins.
// The rest of the 0.12 s is silence.
std::vector<float> ClickSound() {
    Note a{0.0, 0.01, 88, 0.35, Wave::Sine};
    a.attack = 0.002;
    a.decay = 0.05;
    a.sustain = 0.0;
    a.release = 0.02;
    Note b = a;
    b.midi = 93;
    b.start = 0.03;
    return Render({a, b}, 0.12, kMusicRate);
}

// Averages left and right. Samples within -1 to 1, as the mixer leaves them, cannot overflow 16
// bits, because the factor is 32767 and not 32768.
std::vector<int16_t> ToMono16(const std::vector<float>& stereo) {
    std::vector<int16_t> out(stereo.size() / 2);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround((stereo[2 * i] + stereo[2 * i + 1]) * 0.5 * 32767));
    return out;
}

// Takes the nearest earlier input sample without interpolating; from 44100 to 22050 that is every
// second one. The output length is rounded down, so the index stays inside the input. Both rates
// must be positive.
std::vector<int16_t> Resample(const std::vector<int16_t>& in, int from, int to) {
    std::vector<int16_t> out(in.size() * static_cast<size_t>(to) / static_cast<size_t>(from));
    for (size_t i = 0; i < out.size(); ++i) out[i] = in[i * static_cast<size_t>(from) / static_cast<size_t>(to)];
    return out;
}

// Three falling bells (84, 80, 76) start 0.18 s apart and last 0.25 s each, so neighbours overlap
// by 0.07 s.
std::vector<int16_t> ChimeEffect() {
    std::vector<Note> notes;
    for (int i = 0; i < 3; ++i) {
        Note n{i * 0.18, 0.05, 84 - 4 * i, 0.3, Wave::Bell};
        n.decay = 0.9;
        n.sustain = 0.0;
        notes.push_back(n);
    }
    return Resample(ToMono16(Render(notes, 1.4, kMusicRate)), kMusicRate, 22050);
}

// Two knocks on wood: a low thump under a burst of filtered noise from a fixed generator.
std::vector<int16_t> KnockEffect() {
    constexpr int rate = 22050;
    std::vector<int16_t> out(static_cast<size_t>(rate * 0.8));
    uint32_t seed = 12345;
    double low = 0;
    for (double hit : {0.05, 0.35}) {
        const size_t first = static_cast<size_t>(hit * rate);
        // The second test keeps a knock placed near the end from writing past the buffer.
        for (size_t i = 0; i < static_cast<size_t>(0.18 * rate) && first + i < out.size(); ++i) {
            const double t = double(i) / rate;
            seed = seed * 1103515245u + 12345u;
            const double noise = double((seed >> 16) & 0x7FFF) / 16384.0 - 1.0;
            // Neither the filter nor the seed is reset between hits, so the second knock gets
            // other noise than the first.
            low += (noise - low) * 0.25;
            // The fall is steep: after 0.18 s, where the loop stops, less than 0.5 percent of the
            // level is left, so stopping there makes no audible step.
            const double v = (std::sin(2 * kPi * 140 * t) * 0.7 + low * 0.5) * std::exp(-t * 30);
            out[first + i] = static_cast<int16_t>(std::clamp(v, -1.0, 1.0) * 30000);
        }
    }
    return out;
}

// ---- the voices -------------------------------------------------------------------

struct Line {
    // The name in the archive, also printed when an external program fails.
    const char* file;
    // This goes into a shell command between single quotes, so it must not contain an apostrophe.
    const char* kana;  // what espeak-ng speaks (UTF-8): kana read more surely than kanji
};
// These lines are encoded as Ogg Vorbis whether they are spoken or made of tones.
constexpr Line kHaru[] = {
    {"haru_001.ogg", "きめた。きょうから まいにち、そらの いろを ひとつずつ かいていく。"},
    {"haru_002.ogg", "はれの ひも、あめの ひも。いちねん たったら、あきに みせて あげる。"},
    {"haru_003.ogg", "さ、かえろう。きょうの そらは、かえりみちにも まだ つづいてるよ。"},
    {"haru_101.ogg", "かさ、もってくれば よかったなあ。"},
    {"haru_102.ogg", "あき。どうして わかったの？"},
    {"haru_103.ogg", "ねえ、あき。ちいさい ころの こと、おぼえてる？"},
    {"haru_104.ogg", "みて、にじ！ なないろって、ほんとうは なんしょく あるのかな。"},
    {"haru_105.ogg", "うん。みらいの じぶんに。よんで みる？"},
    {"haru_106.ogg", "かざはなだ。はれてるのに、ゆきが まってる。"},
    {"haru_107.ogg", "ねえ あき。らいねんの はるも、その つぎの はるも。"},
    {"haru_108.ogg", "やくそくだよ。らいねんも、ここで さくらを みよう。"},
    {"haru_109.ogg", "あの てがみを かみひこうきに して、そらに とばそう。"},
    {"haru_110.ogg", "そっか。そっか。"},
    {"haru_111.ogg", "ううん。ねえ あき。それまでの いちねん、そらの にっき、いっしょに つけて くれる？"},
    {"haru_112.ogg", "うらないの へや。わたし、てんもんぶだから ほしの かかりなんだ。"},
    {"haru_113.ogg", "おかえり、あき。きょうの そらの いろ、いっしょに きめよう。"},
    {"haru_114.ogg", "うん。こっちの そらも、るりいろだよ。"},
};
// These lines go through the MP3 step and keep their .mp3 names even when the bytes end up as Ogg
// Vorbis.
constexpr Line kAki[] = {
    {"aki_001.mp3", "たのしみに してる。いちねんご、か。"},
    {"aki_002.mp3", "うん。あしたも、あさっても。"},
    {"aki_101.mp3", "はる！ やっぱり ここに いた。"},
    {"aki_102.mp3", "あめの ひの はるは、いつも ここで そらを みてるから。"},
    {"aki_103.mp3", "ほら、はいって。いっぽんしか ないけど。"},
    {"aki_104.mp3", "おぼえてるよ。はるが、そらの いろを ぜんぶ おぼえるって いった ひ。"},
    {"aki_105.mp3", "はる、てがみを かいてるって ほんとう？"},
    {"aki_106.mp3", "はるは やっぱり、そらの ことなら なんでも しってるね。"},
    {"aki_107.mp3", "いちねん、あっというまだったね。"},
    {"aki_108.mp3", "うん。やくそく。"},
    {"aki_109.mp3", "とどくと いいね。みらいの わたしたちに。"},
    {"aki_110.mp3", "おとうさんの しごとでね。らいねんの はる、ひっこす ことに なったの。"},
    {"aki_111.mp3", "うん。よむ かかりだけじゃなくて、かく かかりも やる。"},
    {"aki_112.mp3", "はるの くらすは、なにを やってるの？"},
    {"aki_113.mp3", "ひっこしの ひ、きまったよ。さんがつの さいごの にちようび。"},
    {"aki_114.mp3", "ただいま、はる！"},
    {"aki_115.mp3", "はるへ。こっちの そらは、きょうは るりいろです。"},
};

// Success is the shell's exit status 0. In a pipeline that is the status of the last command, and
// the redirection added here also covers only that one.
bool HaveCommand(const std::string& test) { return std::system((test + " >/dev/null 2>&1").c_str()) == 0; }

// A file that cannot be opened gives an empty vector, which both users of this function treat as a
// failure.
std::vector<uint8_t> ReadWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads four bytes, lowest first; the caller must make sure that they exist.
uint32_t Le32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// The samples of a mono 16-bit PCM WAVE (what espeak-ng writes), with its rate.
bool ReadMonoWave(const std::vector<uint8_t>& w, std::vector<int16_t>& samples, int& rate) {
    // The length is tested first, so the comparisons stay inside the data.
    if (w.size() < 12 || std::memcmp(w.data(), "RIFF", 4) || std::memcmp(w.data() + 8, "WAVE", 4)) return false;
    bool format_ok = false;
    // Chunks may come in any number and unknown ones are stepped over, but a "data" chunk counts
    // only after a "fmt " chunk that was accepted.
    for (size_t at = 12; at + 8 <= w.size();) {
        const uint32_t size = Le32(&w[at + 4]);
        // A chunk that claims more than the file holds is cut to what is there.
        const size_t body = at + 8, available = std::min<size_t>(size, w.size() - body);
        if (!std::memcmp(&w[at], "fmt ", 4) && available >= 16) {
            // PCM, one channel, 16 bits: the layout that the sample loop below assumes.
            format_ok = w[body] == 1 && w[body + 2] == 1 && w[body + 14] == 16;
            // The rate is stored even when the format is refused, so a caller that gets false must
            // set its own.
            rate = static_cast<int>(Le32(&w[body + 4]));
        } else if (!std::memcmp(&w[at], "data", 4) && format_ok) {
            // Halving drops an odd last byte.
            samples.resize(available / 2);
            for (size_t i = 0; i < samples.size(); ++i)
                samples[i] = static_cast<int16_t>(w[body + 2 * i] | w[body + 2 * i + 1] << 8);
            return !samples.empty();
        }
        // RIFF pads chunks to an even length: a body of 5 bytes is followed by one filler byte.
        at = body + size + (size & 1);
    }
    return false;
}

// Without a speech synthesiser: one vowel-like tone per syllable, a pulse of harmonics
// shaped by two formants, with a falling pitch through the phrase.
std::vector<int16_t> ToneVoice(const char* kana, double pitch, int rate) {
    static constexpr double kFormants[5][2] = {{800, 1200}, {300, 2300}, {350, 1300}, {500, 1900}, {500, 900}};
    int syllables = 0;
    // Counts the lead bytes of multi-byte UTF-8 characters, so each kana counts once and ASCII
    // spaces do not count. Full-width punctuation does: "うん。" gives 3 tones.
    for (const char* p = kana; *p; ++p) syllables += (static_cast<unsigned char>(*p) & 0xC0) == 0xC0;
    const size_t each = static_cast<size_t>(0.16 * rate);
    // Text without a syllable gives one silent stretch of 0.16 s and not an empty vector.
    std::vector<int16_t> out(each * static_cast<size_t>(std::max(syllables, 1)));
    for (int s = 0; s < syllables; ++s) {
        // The vowel depends on the position and not on the text: rows 3, 0, 2, 4, 1, then again
        // from the start.
        const double* f = kFormants[(s * 7 + 3) % 5];
        // Glides from 1.1 times the pitch towards 0.9: the last of ten syllables is at 0.92.
        const double f0 = pitch * (1.1 - 0.2 * s / std::max(syllables, 1));
        for (size_t i = 0; i < each; ++i) {
            const double t = double(i) / rate;
            double v = 0;
            // Adds the harmonics below 4000 Hz; at 231 Hz there are 17. The pitch must be above
            // zero, or this loop would not reach its limit.
            for (int k = 1; k * f0 < 4000; ++k) {
                const double h = k * f0;
                // Two bell curves around the formants decide how loud each harmonic is, the second
                // at 0.6 of the first.
                const double weight =
                    std::exp(-std::pow((h - f[0]) / 150, 2)) + 0.6 * std::exp(-std::pow((h - f[1]) / 200, 2));
                v += weight * std::sin(2 * kPi * h * t);
            }
            // Half a sine over each syllable, from zero back to about zero, so that the change of
            // pitch and vowel makes no click.
            const double env = std::sin(kPi * double(i) / double(each));
            out[static_cast<size_t>(s) * each + i] =
                static_cast<int16_t>(std::clamp(v * env * 0.25, -1.0, 1.0) * 32767);
        }
    }
    return out;
}

// Dividing by 32768 maps the whole 16-bit range to -1 up to just under 1.
std::vector<float> ToFloat(const std::vector<int16_t>& s) {
    std::vector<float> f(s.size());
    for (size_t i = 0; i < s.size(); ++i) f[i] = static_cast<float>(s[i] / 32768.0);
    return f;
}

// Finds out once which external programs exist, then serves line after line through a temporary
// directory that it owns and deletes. Each step has a built-in substitute, so a missing program
// changes the sound but does not stop the build. The object must not be copied, since the first
// copy destroyed would delete the directory of the other.
class VoiceMaker {
public:
    VoiceMaker() {
        m_speech = HaveCommand("command -v espeak-ng");
        // The encoder list is searched, since ffmpeg can be built without this encoder. It needs
        // its own error redirection because the one added by the helper reaches only grep.
        m_mp3 = HaveCommand("ffmpeg -hide_banner -encoders 2>/dev/null | grep -q libmp3lame");
        if (!m_speech) std::printf("demo-builder: espeak-ng not found: the voices are tones\n");
        if (!m_mp3) std::printf("demo-builder: ffmpeg with libmp3lame not found: the .mp3 voices hold Ogg Vorbis\n");
        if (m_speech || m_mp3) {
            std::string tmpl = (std::filesystem::temp_directory_path() / "lumo-demo-voice-XXXXXX").string();
            // mkdtemp replaces the X characters in place, so the string must be writable. On
            // failure the directory stays empty, which both methods treat like a missing program.
            if (mkdtemp(tmpl.data())) m_dir = tmpl;
        }
    }
    ~VoiceMaker() {
        // With the error code a failed removal is ignored; an exception leaving a destructor would
        // end the program.
        std::error_code ec;
        if (!m_dir.empty()) std::filesystem::remove_all(m_dir, ec);
    }

    // The spoken line as mono samples and their rate.
    std::vector<int16_t> Speak(const Line& line, const char* voice, int pitch, int speed, int& rate) {
        std::vector<int16_t> samples;
        if (m_speech && !m_dir.empty()) {
            const auto wav = m_dir / "line.wav";
            const std::string command = std::string("espeak-ng -v ") + voice + " -p " + std::to_string(pitch) + " -s " +
                                        std::to_string(speed) + " -w '" + wav.string() + "' '" + line.kana + "'";
            // Both the exit status and a readable file are required. On success the rate comes
            // from the file's header.
            if (std::system(command.c_str()) == 0 && ReadMonoWave(ReadWhole(wav), samples, rate)) return samples;
            std::printf("demo-builder: espeak-ng failed on %s: a tone instead\n", line.file);
        }
        // Set again here because a refused file may already have changed it.
        rate = 22050;
        // The speech program's pitch setting becomes a frequency for the tones: 70 gives 210 Hz
        // and 35 gives 105 Hz.
        return ToneVoice(line.kana, pitch * 3.0, rate);
    }

    // MPEG-1 Layer 3 (the game takes no MPEG-2 frames), or Ogg Vorbis without the encoder.
    std::vector<uint8_t> Mp3(const std::vector<int16_t>& samples, int rate, const char* name) {
        if (m_mp3 && !m_dir.empty()) {
            const auto wav = m_dir / "mp3in.wav", mp3 = m_dir / "out.mp3";
            const auto bytes = EncodePcmWave(samples, 1, rate);
            // The unnamed stream is closed at the end of this statement, so the file is complete
            // before ffmpeg opens it.
            std::ofstream(wav, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            // The forced 44100 Hz is what makes the frames MPEG-1, whatever the rate of the voice.
            // The bitexact flags and the missing tags and Xing header keep variable extras out of
            // the file. The -y is needed because the same output name is used for each line.
            const std::string command =
                "ffmpeg -hide_banner -loglevel error -y -i '" + wav.string() +
                "' -ar 44100 -ac 1 -c:a libmp3lame -b:a 64k -fflags +bitexact -flags:a +bitexact"
                " -map_metadata -1 -id3v2_version 0 -write_xing 0 '" +
                mp3.string() + "'";
            if (std::system(command.c_str()) == 0) {
                auto out = ReadWhole(mp3);
                // An empty result counts as a failure even after exit status 0.
                if (!out.empty()) return out;
            }
            std::printf("demo-builder: ffmpeg failed on %s: Ogg Vorbis instead\n", name);
        }
        return EncodeOggVorbis(ToFloat(samples), 1, rate, 0.3f);
    }

private:
    bool m_speech = false, m_mp3 = false;
    std::filesystem::path m_dir;
};

// Writes the low 16 bits, low byte first, and drops anything above them.
void PutLe16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
// Low half first: 0x12345678 is written as 78 56 34 12.
void PutLe32(std::vector<uint8_t>& b, uint32_t v) {
    PutLe16(b, v & 0xFFFF);
    PutLe16(b, v >> 16);
}
// Copies exactly four characters without a terminator, so the tag must have at least that many.
void PutTag(std::vector<uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

// ---- encoders -----------------------------------------------------------------------

std::vector<uint8_t> EncodeOggVorbis(const std::vector<float>& samples, int channels, int rate, float quality) {
    // Takes interleaved samples and returns a complete Ogg stream, or an empty vector if the
    // encoder refuses the channels, rate or quality.
    std::vector<uint8_t> out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
        vorbis_info_clear(&vi);
        return out;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x4C554D4F);  // a fixed serial number keeps the bytes the same
    ogg_packet header, comments, code;
    // The three header packets must enter the stream in this order, ahead of any audio.
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &code);
    ogg_page page;
    // The page only points into memory of the stream, so its bytes are copied out before the next
    // call on it. Flushing after the headers ends their last page, so that audio begins on a new
    // one as the format demands.
    auto put_page = [&] {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    while (ogg_stream_flush(&os, &page)) put_page();

    const size_t frames = samples.size() / static_cast<size_t>(channels);
    constexpr size_t kChunk = 4096;
    for (size_t done = 0;;) {
        // Reaches 0 once all frames are handed over, and at once for empty input. 529200 frames
        // take 129 full chunks, one of 816, and a last pass with 0.
        const size_t n = std::min(kChunk, frames - done);
        if (n == 0) {
            // Writing zero frames tells the encoder that the input is over, so it releases what it
            // still holds and marks the last packet.
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = samples[(done + i) * channels + static_cast<size_t>(c)];
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            done += n;
        }
        bool end = false;
        // A chunk may yield no block or several, so each stage is drained before more input is
        // given.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page)) {
                    put_page();
                    if (ogg_page_eos(&page)) end = true;
                }
            }
        }
        // The pass with no input is the last one even if no page carried the end mark, so the loop
        // always finishes.
        if (n == 0 || end) break;
    }
    // The info goes last, because the encoder state refers to it until it is cleared itself.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

std::vector<uint8_t> EncodePcmWave(const std::vector<int16_t>& samples, int channels, int rate) {
    std::vector<uint8_t> b;
    const uint32_t data = static_cast<uint32_t>(samples.size() * 2);
    PutTag(b, "RIFF");
    // The RIFF size leaves out its own 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for
    // the data header make 36.
    PutLe32(b, 36 + data);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    PutLe32(b, 16);
    PutLe16(b, 1);  // PCM
    PutLe16(b, static_cast<uint32_t>(channels));
    PutLe32(b, static_cast<uint32_t>(rate));
    PutLe32(b, static_cast<uint32_t>(rate * channels * 2));  // bytes per second
    PutLe16(b, static_cast<uint32_t>(channels * 2));         // block align
    PutLe16(b, 16);
    PutTag(b, "data");
    PutLe32(b, data);
    for (int16_t s : samples) PutLe16(b, static_cast<uint16_t>(s));
    return b;
}

std::vector<uint8_t> EncodeImaAdpcmWave(const std::vector<int16_t>& samples, int rate, int block_align) {
    // clang-format off
    static constexpr int kSteps[89] = {
        7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
        31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
        130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
        544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
        2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
        9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
    // clang-format on
    static constexpr int kIndexStep[8] = {-1, -1, -1, -1, 2, 4, 6, 8};
    // A block: the first sample and the step index in a 4-byte header, then two samples a byte.
    const size_t per_block = static_cast<size_t>(block_align - 4) * 2 + 1;
    // Rounds up, and gives even empty input one block. With 512-byte blocks of 1017 samples, 2000
    // samples need 2 blocks.
    const size_t blocks = std::max<size_t>(1, (samples.size() + per_block - 1) / per_block);
    std::vector<uint8_t> data;
    // The step index carries on from block to block and is also written into each header, so a
    // decoder can begin at any block.
    int index = 0;
    for (size_t blk = 0; blk < blocks; ++blk) {
        auto sample = [&](size_t i) -> int {
            // Positions past the end read as silence, which fills the last block; the "fact" chunk
            // keeps the true count.
            const size_t at = blk * per_block + i;
            return at < samples.size() ? samples[at] : 0;
        };
        // Each block restarts from an exact sample, so rounding errors do not pass from one block
        // to the next.
        int predictor = sample(0);
        PutLe16(data, static_cast<uint16_t>(static_cast<int16_t>(predictor)));
        data.push_back(static_cast<uint8_t>(index));
        data.push_back(0);
        uint8_t pending = 0;
        for (size_t i = 1; i < per_block; ++i) {
            // The nibble whose decoded value comes closest, computed exactly as a decoder does,
            // so the encoder's predictor never drifts from the decoder's.
            const int step = kSteps[index];
            const int target = sample(i);
            int best = 0, best_value = 0, best_error = 1 << 30;
            for (int code = 0; code < 16; ++code) {
                // With step 7 and a predictor of 0, codes 5 and 6 give 9 and 11. For a target of
                // 10 both miss by 1, and the strict comparison below keeps the first, code 5.
                const int diff = ((2 * (code & 7) + 1) * step) >> 3;
                const int value = std::clamp((code & 8) ? predictor - diff : predictor + diff, -32768, 32767);
                if (std::abs(value - target) < best_error)
                    best = code, best_value = value, best_error = std::abs(value - target);
            }
            predictor = best_value;
            // Small codes (0 to 3) lower the step by one place and large ones raise it by 2 to 8,
            // within the 89 entries of the table. In the example, code 5 raises the index by 4.
            index = std::clamp(index + kIndexStep[best & 7], 0, 88);
            if (i % 2 == 1) {
                pending = static_cast<uint8_t>(best);  // the low nibble comes first
            } else {
                // The samples after the header one are even in number, so a block never ends with
                // half a byte pending.
                data.push_back(static_cast<uint8_t>(pending | best << 4));
            }
        }
    }
    std::vector<uint8_t> b;
    PutTag(b, "RIFF");
    // "WAVE" takes 4 bytes, the format chunk 8 + 20, the fact chunk 8 + 4 and the data header 8.
    PutLe32(b, static_cast<uint32_t>(4 + 28 + 12 + 8 + data.size()));
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    PutLe32(b, 20);
    PutLe16(b, 0x11);  // IMA ADPCM
    PutLe16(b, 1);     // mono
    PutLe32(b, static_cast<uint32_t>(rate));
    // The product is formed in 64 bits before dividing: 22050 Hz with 512-byte blocks gives 11100.
    PutLe32(b, static_cast<uint32_t>(uint64_t(rate) * block_align / per_block));  // bytes per second
    PutLe16(b, static_cast<uint32_t>(block_align));
    PutLe16(b, 4);                                 // bits per sample
    PutLe16(b, 2);                                 // extra bytes
    PutLe16(b, static_cast<uint32_t>(per_block));  // samples per block
    PutTag(b, "fact");
    PutLe32(b, 4);
    PutLe32(b, static_cast<uint32_t>(samples.size()));
    PutTag(b, "data");
    PutLe32(b, static_cast<uint32_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

// Appends the music and effects first and the voices after them, in the order of the two tables.
// The rates passed for the effects must match those their functions use, since the sample vectors
// do not carry one.
void AddDemoSounds(std::vector<GeneratedAsset>& assets) {
    const int slot = game::kSlotSound;
    assets.push_back({slot, "bgm01.ogg", EncodeOggVorbis(PlayMusic(), 2, kMusicRate, 0.2f)});
    assets.push_back({slot, "title.ogg", EncodeOggVorbis(TitleMusic(), 2, kMusicRate, 0.2f)});
    assets.push_back({slot, "select1.ogg", EncodeOggVorbis(ClickSound(), 2, kMusicRate, 0.3f)});
    assets.push_back({slot, "se_chime.wav", EncodePcmWave(ChimeEffect(), 1, 22050)});
    assets.push_back({slot, "se_knock.wav", EncodeImaAdpcmWave(KnockEffect(), 22050)});
    assets.push_back({slot, "bgm02.ogg", EncodeOggVorbis(RainMusic(), 2, kMusicRate, 0.2f)});
    assets.push_back({slot, "bgm03.ogg", EncodeOggVorbis(SpringMusic(), 2, kMusicRate, 0.2f)});
    assets.push_back({slot, "se_rain.ogg", EncodeOggVorbis(RainNoise(), 2, kMusicRate, 0.1f)});
    assets.push_back({slot, "se_thunder.wav", EncodePcmWave(ThunderEffect(), 1, 22050)});

    // Lives until the function returns, so one temporary directory serves both loops and is then
    // removed.
    VoiceMaker voices;
    for (const Line& line : kHaru) {
        int rate = 0;
        // The settings differ between the two tables, here a higher and faster voice, so the
        // speakers stay apart even as tones.
        const auto samples = voices.Speak(line, "ja+f3", 70, 150, rate);
        assets.push_back({slot, line.file, EncodeOggVorbis(ToFloat(samples), 1, rate, 0.3f)});
    }
    for (const Line& line : kAki) {
        int rate = 0;
        const auto samples = voices.Speak(line, "ja", 35, 140, rate);
        assets.push_back({slot, line.file, voices.Mp3(samples, rate, line.file)});
    }
}

}  // namespace demo_builder
