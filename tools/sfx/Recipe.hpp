// A sound recipe: the text a sound is synthesised from (the format is described in
// assets/sound/README.md).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sfx {

enum class Wave { Sine, Square, Saw, Triangle, Noise, Pink, Brown };
enum class LoopMode { None, Crossfade, Wrap };

// One note of a sequence: frequencies (a chord has several), start step, length in steps, velocity.
struct Note {
  std::vector<double> freqs;  // empty for a hit that uses the layer's own frequency
  double step = 0;
  double steps = 1;
  double velocity = 1;
};

struct Layer {
  int line = 0;
  Wave wave = Wave::Sine;
  double start = 0;      // seconds from the start of the sound
  double dur = 0.1;      // gate length of one tone, seconds
  double freq = 440;     // Hz
  double bend = 1;       // frequency ratio reached after bendTime
  double bendTime = -1;  // seconds; < 0 means the whole gate
  double transpose = 0;  // semitones, applied to every tone of the layer
  bool bendLinear = false;
  double duty = 0.5;
  double amp = 1;
  double attack = 0.002, decay = 0, sustain = 1, release = 0.01;
  double vibRate = 0, vibDepth = 0;              // Hz, semitones
  double amRate = 0, amDepth = 0;                // tremolo: Hz, 0..1
  double roughRate = 0, roughDepth = 0;          // random amplitude flutter: Hz, 0..1
  double fmRatio = 0, fmIndex = 0, fmDecay = 0;  // phase modulation; decay time in s (0 = none)
  double drive = 0;                              // tanh saturation amount (0 = clean)
  // Filters over the layer's span; a second frequency sweeps (exponentially) to it.
  double lp = 0, lp2 = 0;
  int lpPoles = 1;
  double hp = 0, hp2 = 0;
  int hpPoles = 1;
  double bp = 0, bp2 = 0;
  double rlp = 0, rlp2 = 0;  // resonant low pass
  double q = 0.707;
  double pan = 0;     // -1 left .. 1 right
  bool wide = false;  // noise: independent per channel
  double echoDelay = 0, echoFeedback = 0, echoMix = 0;
  // Copies of the tone.
  int repeat = 1;
  double every = 0;  // regular repeats
  int scatter = 0;
  double span = 0;                   // random placements within [start, start+span]
  double jitter = 0, ampJitter = 0;  // per copy: semitones, fraction
  // Sequences.
  double stepLen = 0;  // > 0 makes this layer a sequence
  double gate = 0.9;   // fraction of a note's length that the gate stays open
  double patternSteps = 0;
  std::vector<Note> notes;
  std::uint64_t seed = 1;
};

struct Recipe {
  int channels = 1;
  double length = 0;   // seconds; 0 = as long as the layers last
  double peakDb = -1;  // normalised peak
  double fadeIn = 0.002, fadeOut = 0.01;
  LoopMode loop = LoopMode::None;
  double xfade = 0.25;
  std::uint64_t seed = 1;
  std::vector<Layer> layers;
};

struct ParseResult {
  std::optional<Recipe> recipe;
  std::string error;  // "line N: ..." when recipe is empty
};

ParseResult parseRecipe(const std::string& text);

// A note name such as "C4", "F#5", "Bb3" as Hz (A4 = 440); nullopt if it is not one.
std::optional<double> noteFrequency(const std::string& name);

}  // namespace sfx
