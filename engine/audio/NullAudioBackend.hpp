#pragma once

// The silent backend: plays nothing, records every call, and keeps each sound "playing" for
// its real length on a virtual clock, so headless runs see completions when a listener would.
// The clock is the time given to the last update(); a play starts at that time and ends at the
// first update at or after start + (loops + 1) * duration. Endless loops end only when stopped.

#include <string>
#include <vector>

#include "engine/audio/Audio.hpp"

namespace engine {

struct NullAudioCall {
  enum class Kind { Load, Play, Stop, Volume };
  Kind kind = Kind::Load;
  std::string path;     // Load and Play: the sound's file ("" for a default Sound)
  int channel = 0;      // Play: the channel asked for (0 = any); Stop: the channel (0 = all)
  int usedChannel = 0;  // Play: where it started (0 = it did not)
  int loops = 0;
  int fadeInMs = 0;
  double volume = 0.0;  // Volume
  double atMs = 0.0;    // the virtual clock when the call was made
};

class NullAudioBackend final : public AudioBackend {
 public:
  bool isReal() const override { return false; }
  std::string load(const std::string& path, SoundData& out) override;
  int play(const SoundData* sound, int channel, int loops, int fadeInMs) override;
  void stop(int channel) override;
  bool isPlaying(int channel) const override;
  void setMasterVolume(double volume) override;
  void update(double nowMs) override;
  std::vector<int> takeFinished() override;

  const std::vector<NullAudioCall>& calls() const { return calls_; }
  void clearCalls() { calls_.clear(); }
  // The plays recorded so far, in order.
  std::vector<NullAudioCall> plays() const;
  // The file of what plays on `channel` now, or "" when it is quiet.
  std::string soundOn(int channel) const;
  double nowMs() const { return now_; }
  double masterVolume() const { return volume_; }

 private:
  struct Voice {
    bool playing = false;
    std::string path;
    int loops = 0;
    double startMs = 0.0;
    double durationMs = 0.0;
  };
  void finish(int channel);

  std::vector<NullAudioCall> calls_;
  Voice voices_[Audio::kChannels + 1];
  std::vector<int> finished_;
  double now_ = 0.0;
  double volume_ = 1.0;
};

}  // namespace engine
