/*
 * Loads the game's sounds into a bank and plays them by key. SoundBank::load walks the fixed
 * table, builds a platform file name from each stem and keeps the loaded sounds in a map; play
 * looks a key up there and hands the sound to the audio engine. The free functions act on the
 * running game's bank and audio object held in globals.
 */
#include "app/sounds.hpp"

#include <set>

#include "app/globals.hpp"

namespace app {

// Key and stem often differ, so look files up by the second name: "paper" plays catcoin, and
// "Light" plays lightoff while "LightOn" plays light.
const std::array<SoundEntry, 38> kSoundTable{{
    {"button", "button"},
    {"hitground", "splat"},
    {"leaves", "leaves2"},
    {"cat1grunt1", "cat1grunt1"},
    {"cat1grunt2", "cat1grunt2"},
    {"cat1grunt3", "cat1grunt3"},
    {"cat2grunt1", "cat2grunt1"},
    {"cat2grunt2", "cat2grunt2"},
    {"cat2grunt3", "cat2grunt3"},
    {"cat3grunt1", "cat3grunt1"},
    {"cat3grunt2", "cat3grunt2"},
    {"cat3grunt3", "cat3grunt3"},
    {"carbreak", "carbreak"},
    {"birds", "birds"},
    {"zap", "zap"},
    {"win", "win"},
    {"paper", "catcoin"},
    {"gutter1", "gutter1"},
    {"gutter2", "gutter2"},
    {"ambientsound1", "ambientsound"},
    {"ambientsound2", "cityambient"},
    {"woosh", "woosh"},
    {"dumpster", "dumpster"},
    {"bounce1", "bounce1"},
    {"bounce2", "bounce2"},
    {"bounce3", "bounce3"},
    {"driveby", "driveby"},
    {"driveby2", "driveby2"},
    {"wind1", "wind1"},
    {"wind2", "wind2"},
    {"satdish1", "satdish1"},
    {"satdish2", "satdish2"},
    {"fan", "fan"},
    {"pulley", "pulley"},
    {"LightOn", "light"},
    {"Light", "lightoff"},
    {"boom", "boom"},
    {"tumbix", "tumbix2"},
}};

std::string soundFile(std::string_view stem, bool android) {
  return std::string(stem) + (android ? "_o.ogg" : ".caf");
}

// The bank keeps only a pointer to the audio object, which must outlive its use here. Loading
// again clears the map, so pointers obtained from find() before that become invalid.
void SoundBank::load(engine::Audio& audio, const std::string& resourcesDir, bool android) {
  audio_ = &audio;
  sounds_.clear();
  order_.clear();
  for (const SoundEntry& e : kSoundTable) {
    const std::string key(e.key);
    sounds_[key] = audio.loadSound(resourcesDir + "/" + soundFile(e.stem, android));
    order_.push_back(key);
  }
}

const engine::Sound* SoundBank::find(const std::string& key) const {
  auto it = sounds_.find(key);
  return it == sounds_.end() ? nullptr : &it->second;
}

int SoundBank::play(const std::string& key, engine::PlayOptions options) {
  // Before load there is no audio, and onComplete is not called in this case.
  if (!audio_) return 0;
  const engine::Sound* s = find(key);
  if (!s) {
    // The set is static, so a key is reported once per run, not once per bank.
    static std::set<std::string> reported;
    if (reported.insert(key).second) console("No sound named " + key);
    // Callers wait for the answer to clear their "playing" marks: it comes on the next tick.
    if (auto fn = std::move(options.onComplete))
      engine::performWithDelay(0, [fn = std::move(fn)](const engine::TimerEvent&) { fn({0, false}); });
    return 0;
  }
  return audio_->play(*s, std::move(options));
}

int playSound(const std::string& key, engine::PlayOptions options) {
  return globals().sounds.play(key, std::move(options));
}

void stopAudio(int channel) {
  // Does nothing while the game has no audio object.
  if (auto& a = globals().audio) a->stop(channel);
}

void setMasterVolume(double volume) {
  if (auto& a = globals().audio) a->setVolume(volume);
}

}  // namespace app
