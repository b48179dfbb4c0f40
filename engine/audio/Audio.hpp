#pragma once

// Sound playback for the game: 32 channels, numbered 1 to 32. Channels 1 and 2 are kept for
// the callers that name them (theme and ambience on 1, the menu's fan on 2); a play that names
// no channel takes the first free channel from 3 up.
//
// Playing on a named channel that is busy replaces what it played (that play ends as not
// completed). A play that cannot start still answers its onComplete, with completed=false, so
// "sound playing" flags of the callers always clear.
//
// Everything here runs on the game thread. The mixer reports finished channels from its own
// thread; those reports are queued and the onComplete callbacks run only inside update(), which
// the game loop calls once per tick.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

class AudioBackend;
class NullAudioBackend;

// What a loaded sound is; shared by every copy of its Sound.
struct SoundData {
  std::string path;
  bool loaded = false;  // false: the file was missing or bad, and the sound plays silently
  std::int64_t frames = 0;
  int sampleRate = 0;
  int channels = 0;
  double durationMs = 0.0;              // one pass, without loops
  const AudioBackend* owner = nullptr;  // the backend that made `native`
  std::shared_ptr<void> native;         // the backend's own form (a mixer chunk, for example)
};

// A handle on a loaded sound; cheap to copy. A default Sound is silent.
class Sound {
 public:
  Sound() = default;
  explicit Sound(std::shared_ptr<const SoundData> data) : data_(std::move(data)) {}

  bool loaded() const { return data_ && data_->loaded; }
  const std::string& path() const;
  double durationMs() const { return data_ ? data_->durationMs : 0.0; }
  const SoundData* data() const { return data_.get(); }

 private:
  std::shared_ptr<const SoundData> data_;
};

struct AudioCompletion {
  int channel = 0;         // the channel the sound played on (0 if it never started)
  bool completed = false;  // true when it reached its end, false when stopped or replaced

  bool operator==(const AudioCompletion&) const = default;
};

struct PlayOptions {
  int channel = 0;  // 1..32; 0 takes any free channel from 3 up
  int loops = 0;    // extra repeats; -1 (any negative) repeats until stopped
  int fadeInMs = 0;
  std::function<void(const AudioCompletion&)> onComplete;
};

// The device side. Channels are the game's (1-based); 0 means "any" for play and "all" for stop.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  virtual bool isReal() const = 0;
  // Loads a file into `out` (whose `path` is set); returns an error message on failure.
  virtual std::string load(const std::string& path, SoundData& out) = 0;
  // Starts a sound, replacing what plays on a named channel. Returns the channel, or 0.
  virtual int play(const SoundData* sound, int channel, int loops, int fadeInMs) = 0;
  virtual void stop(int channel) = 0;
  virtual bool isPlaying(int channel) const = 0;
  virtual void setMasterVolume(double volume) = 0;
  virtual void update(double nowMs) = 0;
  // Channels whose play ended since the last call (naturally, halted or replaced), oldest first.
  // Every successful play() ends up here exactly once.
  virtual std::vector<int> takeFinished() = 0;
};

class Audio {
 public:
  static constexpr int kChannels = 32;
  static constexpr int kReservedChannels = 2;

  // The SDL_mixer device when `preferReal` and it opens; otherwise the silent backend
  // (saying so once on the console when the device would not open).
  static std::unique_ptr<Audio> create(bool preferReal);

  explicit Audio(std::unique_ptr<AudioBackend> backend);
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // A missing or unreadable file is reported once, by name, and gives a silent sound.
  Sound loadSound(const std::string& path);

  // Returns the channel used, or 0 when the sound could not start (its onComplete then
  // gets completed=false at the next update).
  int play(const Sound& sound, PlayOptions options = {});
  void stop(int channel = 0);
  bool isPlaying(int channel) const;

  // Master volume from 0 to 1.
  void setVolume(double volume);
  double volume() const { return volume_; }

  // Once per tick, on the game thread: delivers the completions due.
  void update(double nowMs);

  bool isReal() const;
  AudioBackend& backend() { return *backend_; }
  // The silent backend, for tests; nullptr on the real device.
  NullAudioBackend* nullBackend();

 private:
  struct PlayRecord {
    bool active = true;  // false once its completion was already queued (stopped or replaced)
    std::function<void(const AudioCompletion&)> onComplete;
  };
  struct Pending {
    AudioCompletion completion;
    std::function<void(const AudioCompletion&)> onComplete;
  };

  void absorbFinished();
  void cancelChannel(int channel);

  std::unique_ptr<AudioBackend> backend_;
  double volume_ = 1.0;
  // Per channel (index = channel), the plays not yet reported finished by the backend, in order.
  std::vector<std::deque<PlayRecord>> records_;
  std::vector<Pending> pending_;
  std::set<std::string> reported_;
};

// Where the audio facility writes its console lines (stderr unless replaced; tests capture it).
void setAudioLog(std::function<void(const std::string&)> sink);
void audioLog(const std::string& line);

}  // namespace engine
