/*
 * Playback is simulated as a table of voices_ checked against now_, which moves in update() alone.
 * play() claims a slot; a replacing play, stop() or an end time reached in update() frees it
 * through finish(), which queues the channel until takeFinished() collects it. Loads, plays, stops
 * and volume changes also leave a record stamped with now_.
 */
#include "engine/audio/NullAudioBackend.hpp"

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/audio/CafReader.hpp"
#include "engine/audio/MappedFile.hpp"
#include "engine/audio/OggProbe.hpp"

namespace engine {

// The call is recorded before any check, so failed loads appear in calls_ too. An empty return
// means success; on an error out is left untouched.
std::string NullAudioBackend::load(const std::string& path, SoundData& out) {
  NullAudioCall call;
  call.kind = NullAudioCall::Kind::Load;
  call.path = path;
  call.atMs = now_;
  calls_.push_back(call);

  const std::string ext = lowerCaseExtension(path);
  if (ext != ".caf" && ext != ".ogg") return "unsupported sound file type";
  // Only the headers are read: nothing is played.
  const MappedFile file(path);
  if (!file.ok()) return "cannot open the file";
  if (ext == ".caf") {
    const CafLayoutResult caf = readCafLayout(file.bytes());
    if (!caf) return caf.error;
    out.frames = static_cast<std::int64_t>(caf.layout->frames);
    out.sampleRate = caf.layout->sampleRate;
    out.channels = caf.layout->channels;
    out.durationMs = caf.layout->durationMs();
  } else {
    const OggProbeResult ogg = probeOggVorbis(file.bytes());
    if (!ogg) return ogg.error;
    out.frames = ogg.info->frames;
    out.sampleRate = ogg.info->sampleRate;
    out.channels = ogg.info->channels;
    out.durationMs = ogg.info->durationMs();
  }
  out.owner = this;
  return "";
}

// With channel 0 the search starts above the reserved channels, so those are used only when asked
// for by number. If no slot is quiet, used stays 0: the call is recorded, nothing starts and 0 is
// returned.
int NullAudioBackend::play(const SoundData* sound, int channel, int loops, int fadeInMs) {
  int used = channel;
  if (used == 0) {
    for (int c = Audio::kReservedChannels + 1; c <= Audio::kChannels; ++c) {
      if (!voices_[c].playing) {
        used = c;
        break;
      }
    }
  }
  NullAudioCall call;
  call.kind = NullAudioCall::Kind::Play;
  call.path = sound ? sound->path : "";
  call.channel = channel;
  call.loops = loops;
  call.fadeInMs = fadeInMs;
  call.atMs = now_;
  if (used >= 1 && used <= Audio::kChannels) {
    if (voices_[used].playing) finish(used);  // replaced
    Voice& v = voices_[used];
    v.playing = true;
    v.path = call.path;
    v.loops = loops;
    v.startMs = now_;
    // Without a sound the length is 0, so the voice ends at the next update() unless it loops
    // endlessly.
    v.durationMs = sound ? sound->durationMs : 0.0;
    call.usedChannel = used;
  } else {
    used = 0;
  }
  calls_.push_back(call);
  return used;
}

void NullAudioBackend::stop(int channel) {
  NullAudioCall call;
  call.kind = NullAudioCall::Kind::Stop;
  call.channel = channel;
  call.atMs = now_;
  calls_.push_back(call);
  for (int c = 1; c <= Audio::kChannels; ++c) {
    if ((channel == 0 || channel == c) && voices_[c].playing) finish(c);
  }
}

bool NullAudioBackend::isPlaying(int channel) const {
  if (channel == 0) {
    return std::any_of(std::begin(voices_) + 1, std::end(voices_), [](const Voice& v) { return v.playing; });
  }
  return channel >= 1 && channel <= Audio::kChannels && voices_[channel].playing;
}

void NullAudioBackend::setMasterVolume(double volume) {
  volume_ = volume;
  NullAudioCall call;
  call.kind = NullAudioCall::Kind::Volume;
  call.volume = volume;
  call.atMs = now_;
  calls_.push_back(call);
}

void NullAudioBackend::update(double nowMs) {
  // An earlier time leaves the clock as it is, so it cannot run backwards.
  now_ = std::max(now_, nowMs);
  std::vector<std::pair<double, int>> ended;
  for (int c = 1; c <= Audio::kChannels; ++c) {
    const Voice& v = voices_[c];
    if (!v.playing || v.loops < 0) continue;
    // Loops count the repeats after the first pass: a 500 ms sound started at 1000 with loops 2
    // ends at 1000 + 3 * 500 = 2500.
    const double end = v.startMs + (v.loops + 1.0) * v.durationMs;
    if (now_ >= end) ended.emplace_back(end, c);
  }
  // One update may pass several ends. Sorting reports them by end time, then channel: if channel 3
  // ended at 900 and channel 1 at 1200, 3 comes first.
  std::sort(ended.begin(), ended.end());
  for (const auto& e : ended) finish(e.second);
}

std::vector<int> NullAudioBackend::takeFinished() {
  std::vector<int> out;
  out.swap(finished_);
  return out;
}

std::vector<NullAudioCall> NullAudioBackend::plays() const {
  std::vector<NullAudioCall> out;
  for (const auto& c : calls_) {
    if (c.kind == NullAudioCall::Kind::Play) out.push_back(c);
  }
  return out;
}

std::string NullAudioBackend::soundOn(int channel) const {
  if (channel < 1 || channel > Audio::kChannels || !voices_[channel].playing) return "";
  return voices_[channel].path;
}

// Callers check that the voice is playing; otherwise a quiet channel would be reported as
// finished.
void NullAudioBackend::finish(int channel) {
  voices_[channel].playing = false;
  finished_.push_back(channel);
}

}  // namespace engine
