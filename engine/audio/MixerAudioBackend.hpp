#pragma once

// The real device through SDL_mixer: 44.1 kHz stereo, the game's 32 channels on the mixer's.
// Finished channels are reported by the mixer on its audio thread; they are only queued there.
//
// Nothing ends in one sample, which would click: a stopped or replaced sound fades out over a few
// milliseconds on its mixer channel (the game's channel moves on to a spare one at once), and the
// master volume goes to and from silence over as long.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.hpp"

namespace engine {

class MixerAudioBackend final : public AudioBackend {
 public:
  // Opens the device (one at a time); nullptr and the reason when it cannot.
  static std::unique_ptr<MixerAudioBackend> open(std::string& error);
  ~MixerAudioBackend() override;

  bool isReal() const override { return true; }
  std::string load(const std::string& path, SoundData& out) override;
  int play(const SoundData* sound, int channel, int loops, int fadeInMs) override;
  void stop(int channel) override;
  bool isPlaying(int channel) const override;
  void setMasterVolume(double volume) override;
  void update(double nowMs) override;
  std::vector<int> takeFinished() override;

  int deviceRate() const { return rate_; }
  int deviceChannels() const { return channels_; }

  struct Chunk;  // a mixer chunk and the samples it plays from (its own, or a mapped file)

 private:
  MixerAudioBackend() = default;
  // Converts 16-bit interleaved samples to the device's format; empty when conversion fails.
  std::vector<unsigned char> toDevice(const std::int16_t* samples, std::size_t frames, int channels, int rate,
                                      std::string& error) const;
  std::shared_ptr<Chunk> makeChunk(std::vector<unsigned char> pcm, std::string& error);

  // The mixer channel that carries a game channel now, and what maps to each mixer channel.
  int mixerChannel(int channel) const { return map_[static_cast<std::size_t>(channel)]; }
  // Reports the play on mixer channel `m` as finished now and fades it out there.
  void release(int m);
  // A mixer channel that plays nothing and carries no game channel, or -1.
  int spareChannel() const;

  int rate_ = 0;
  int channels_ = 0;
  unsigned short format_ = 0;
  int frameBytes_ = 0;
  std::shared_ptr<Chunk> silent_;             // what a missing sound plays
  std::vector<std::weak_ptr<Chunk>> chunks_;  // freed before the device closes
  std::vector<int> map_;                      // by game channel (index 0 unused)
  std::vector<int> mappedBy_;                 // by mixer channel: the game channel, or 0
};

}  // namespace engine
