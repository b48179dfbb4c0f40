/*
 * Matches plays with the ends the backend reports, and turns them into onComplete calls. A started
 * play is queued on its channel, marked inactive when stopped or replaced, and removed when the
 * backend reports that channel finished. Answers collect in a pending list that only update()
 * delivers. play() and stop() take in the backend's reports before they change any record.
 */
#include "engine/audio/Audio.hpp"

#include <algorithm>
#include <cstdio>

#include "engine/audio/MixerAudioBackend.hpp"
#include "engine/audio/NullAudioBackend.hpp"

namespace engine {
namespace {

std::function<void(const std::string&)>& logSink() {
  static std::function<void(const std::string&)> sink;
  return sink;
}

}  // namespace

void setAudioLog(std::function<void(const std::string&)> sink) { logSink() = std::move(sink); }

void audioLog(const std::string& line) {
  if (logSink()) {
    logSink()(line);
  } else {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
  }
}

// The result is a reference, so a default Sound needs a lasting empty string to refer to.
const std::string& Sound::path() const {
  static const std::string none;
  return data_ ? data_->path : none;
}

std::unique_ptr<Audio> Audio::create(bool preferReal) {
  if (preferReal) {
    std::string error;
    if (auto real = MixerAudioBackend::open(error)) return std::make_unique<Audio>(std::move(real));
    audioLog("Audio device unavailable: running silent (" + error + ")");
  }
  return std::make_unique<Audio>(std::make_unique<NullAudioBackend>());
}

// One queue more than there are channels, so that a channel number is its own index; slot 0 stays
// empty.
Audio::Audio(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)), records_(kChannels + 1) {}

Audio::~Audio() {
  // Callbacks are not run from here: whoever registered them may already be gone.
  if (backend_) backend_->stop(0);
}

Sound Audio::loadSound(const std::string& path) {
  auto data = std::make_shared<SoundData>();
  data->path = path;
  const std::string error = backend_->load(path, *data);
  if (error.empty()) {
    data->loaded = true;
  } else {
    *data = SoundData{};
    // The reset above wiped the path as well; path() must still name the file.
    data->path = path;
    if (reported_.insert(path).second) audioLog("Sound not loaded: " + path + " (" + error + ")");
  }
  return Sound(std::move(data));
}

int Audio::play(const Sound& sound, PlayOptions options) {
  // Must come before cancelChannel: a sound that already reached its end would otherwise be
  // answered as cut short.
  absorbFinished();
  auto callback = std::move(options.onComplete);
  const int channel = options.channel;
  if (channel < 0 || channel > kChannels) {
    audioLog("Audio: there is no channel " + std::to_string(channel));
    pending_.push_back({{0, false}, std::move(callback)});
    return 0;
  }
  const int loops = options.loops < 0 ? -1 : options.loops;
  const int fadeInMs = std::max(0, options.fadeInMs);

  // A named channel drops what it was playing; that play ends as not completed.
  if (channel > 0) cancelChannel(channel);
  const int used = backend_->play(sound.data(), channel, loops, fadeInMs);
  if (used < 1 || used > kChannels) {
    // The old play was already cancelled above, so its sound must not go on when the new one is
    // refused.
    if (channel > 0) backend_->stop(channel);
    pending_.push_back({{0, false}, std::move(callback)});
    return 0;
  }
  records_[static_cast<std::size_t>(used)].push_back({true, std::move(callback)});
  return used;
}

void Audio::stop(int channel) {
  absorbFinished();
  if (channel == 0) {
    for (int c = 1; c <= kChannels; ++c) cancelChannel(c);
  } else if (channel > 0 && channel <= kChannels) {
    cancelChannel(channel);
  } else {
    return;
  }
  backend_->stop(channel);
}

bool Audio::isPlaying(int channel) const {
  if (channel < 0 || channel > kChannels) return false;
  return backend_->isPlaying(channel);
}

void Audio::setVolume(double volume) {
  // std::clamp would let a NaN through, as its comparisons are all false.
  if (!(volume == volume)) volume = 0.0;  // NaN
  volume_ = std::clamp(volume, 0.0, 1.0);
  backend_->setMasterVolume(volume_);
}

void Audio::update(double nowMs) {
  backend_->update(nowMs);
  absorbFinished();
  // Callbacks may play or stop sounds; what they cause is delivered at the next update.
  std::vector<Pending> due;
  // Callbacks may append to pending_, which would invalidate a loop running over it.
  due.swap(pending_);
  for (Pending& p : due) {
    if (p.onComplete) p.onComplete(p.completion);
  }
}

bool Audio::isReal() const { return backend_->isReal(); }

NullAudioBackend* Audio::nullBackend() { return dynamic_cast<NullAudioBackend*>(backend_.get()); }

// Each report belongs to the oldest record of its channel. If B replaced A on channel 1, the first
// report of 1 drops the inactive A silently and the second completes B.
void Audio::absorbFinished() {
  for (int channel : backend_->takeFinished()) {
    if (channel < 1 || channel > kChannels) continue;
    auto& queue = records_[static_cast<std::size_t>(channel)];
    if (queue.empty()) continue;
    PlayRecord record = std::move(queue.front());
    queue.pop_front();
    if (record.active) pending_.push_back({{channel, true}, std::move(record.onComplete)});
  }
}

// The records stay queued, only inactive: the backend still reports these plays, and each report
// must find its own record.
void Audio::cancelChannel(int channel) {
  for (PlayRecord& record : records_[static_cast<std::size_t>(channel)]) {
    if (!record.active) continue;
    record.active = false;
    pending_.push_back({{channel, false}, std::move(record.onComplete)});
  }
}

}  // namespace engine
