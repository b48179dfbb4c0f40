#pragma once
// The sound bank: every sound of the game, loaded once at start-up and played by key.

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Audio.hpp"

namespace app {

struct SoundEntry {
  std::string_view key;
  std::string_view stem;
};

// The 38 sounds, in load order.
extern const std::array<SoundEntry, 38> kSoundTable;

// Master volume while sound is on.
inline constexpr double kSoundOnVolume = 0.6;

// The file of a sound for the platform: stem + "_o.ogg" on Android, stem + ".caf" elsewhere.
std::string soundFile(std::string_view stem, bool android);

class SoundBank {
 public:
  // Loads the 38 sounds in table order from the resources folder.
  void load(engine::Audio& audio, const std::string& resourcesDir, bool android);
  bool has(const std::string& key) const { return sounds_.count(key) != 0; }
  const engine::Sound* find(const std::string& key) const;
  size_t size() const { return sounds_.size(); }
  // Keys in the order they were loaded.
  const std::vector<std::string>& loadOrder() const { return order_; }

  // Plays a sound by key with the engine's options. An unknown key is reported once and plays
  // nothing (its onComplete still answers, not completed). Returns the channel, or 0.
  int play(const std::string& key, engine::PlayOptions options = {});

 private:
  engine::Audio* audio_ = nullptr;
  std::map<std::string, engine::Sound> sounds_;
  std::vector<std::string> order_;
};

// The master volume for the sound setting: 0.6 on, 0 off.
inline double masterVolumeFor(bool soundOn) { return soundOn ? kSoundOnVolume : 0.0; }

// Plays a sound of the running game's bank by key.
int playSound(const std::string& key, engine::PlayOptions options = {});
// Stops a channel (0: all) of the running game.
void stopAudio(int channel = 0);
// Sets the running game's master volume.
void setMasterVolume(double volume);

}  // namespace app
