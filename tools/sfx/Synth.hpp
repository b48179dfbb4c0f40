// Renders a recipe into samples.
#pragma once

#include <cstddef>
#include <vector>

#include "Recipe.hpp"

namespace sfx {

constexpr int kRate = 44100;

struct Pcm {
  int channels = 1;
  std::vector<float> samples;  // interleaved, -1..1
  std::size_t frames() const { return samples.size() / static_cast<std::size_t>(channels); }
  double seconds() const { return static_cast<double>(frames()) / kRate; }
};

Pcm render(const Recipe& recipe);

struct Stats {
  double seconds = 0;
  double peakDb = -120;
  double rmsDb = -120;
  double dc = 0;           // mean sample value
  double seamJump = 0;     // largest step from the last frame to the first (loops)
  double typicalStep = 0;  // mean absolute step between neighbouring frames
  // How loud it sounds on a small speaker: the loudest 400 ms of the sound high-passed at 300 Hz
  // (RMS, dBFS; a short sound counts with the silence after it, as the ear hears it). The short
  // effects should stand within a few dB of each other here.
  double presenceDb = -120;
};

Stats measure(const Pcm& pcm);

}  // namespace sfx
