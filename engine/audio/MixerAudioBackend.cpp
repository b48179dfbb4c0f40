#include "engine/audio/MixerAudioBackend.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>
#include <mutex>

#include "engine/audio/CafReader.hpp"
#include "engine/audio/MappedFile.hpp"

namespace engine {

struct MixerAudioBackend::Chunk {
  Mix_Chunk* chunk = nullptr;
  std::vector<unsigned char> pcm;    // owned samples of a chunk made from our own decoding
  std::shared_ptr<MappedFile> file;  // or the file a long sound plays straight from

  Chunk() = default;
  Chunk(const Chunk&) = delete;
  Chunk& operator=(const Chunk&) = delete;
  ~Chunk() { release(); }
  void release() {
    if (chunk) Mix_FreeChunk(chunk);
    chunk = nullptr;
  }
};

namespace {

constexpr int kRate = 44100;
constexpr int kOutputChannels = 2;
constexpr int kBufferFrames = 1024;
constexpr int kSilentFrames = 256;
// Mixer channels beyond the game's: where a game channel goes on while its last sound fades out.
constexpr int kSpareChannels = 8;
constexpr int kMixerChannels = Audio::kChannels + kSpareChannels;
// How long a stop takes: 10 ms at 44.1 kHz, short enough to feel immediate.
constexpr int kFadeFrames = 441;
// Sounds of at least this many bytes on the device play from their file where they can.
constexpr std::size_t kPlayedFromFileBytes = 1u << 20;

// Filled by the mixer's thread, emptied by the game thread. Nothing else happens in the callback.
std::mutex finishedMutex;
std::vector<int> finishedChannels;
bool deviceOpen = false;

// By mixer channel: the game channel its play reports when it ends, 0 once that was reported.
std::array<std::atomic<int>, kMixerChannels> owners{};

void report(int channel) {
  std::lock_guard<std::mutex> lock(finishedMutex);
  if (deviceOpen) finishedChannels.push_back(channel);
}

void SDLCALL onChannelFinished(int mixerChannel) {
  if (mixerChannel < 0 || mixerChannel >= kMixerChannels) return;
  if (const int channel = owners[static_cast<std::size_t>(mixerChannel)].exchange(0)) report(channel);
}

// The device's samples, for the gain ramps below (set when the device opens).
Uint16 sampleFormat = 0;
int sampleChannels = 0;

bool rampable(Uint16 format) {
  return format == AUDIO_S16SYS || format == AUDIO_S32SYS || format == AUDIO_F32SYS;
}

// Multiplies each frame by a gain that starts at `gain` and moves by `step` a frame, held within
// 0 and 1; returns the gain after the last frame.
template <class Sample>
float rampAs(void* stream, int len, float gain, float step) {
  auto* s = static_cast<Sample*>(stream);
  const int frames = len / static_cast<int>(sizeof(Sample) * static_cast<std::size_t>(sampleChannels));
  for (int j = 0; j < frames; ++j) {
    for (int c = 0; c < sampleChannels; ++c, ++s) *s = static_cast<Sample>(static_cast<float>(*s) * gain);
    gain = std::clamp(gain + step, 0.0f, 1.0f);
  }
  return gain;
}
float ramp(void* stream, int len, float gain, float step) {
  switch (sampleFormat) {
    case AUDIO_S16SYS: return rampAs<Sint16>(stream, len, gain, step);
    case AUDIO_S32SYS: return rampAs<Sint32>(stream, len, gain, step);
    case AUDIO_F32SYS: return rampAs<float>(stream, len, gain, step);
    default: return gain;
  }
}

// A fade-out on a mixer channel, as an effect of the mixer: the gain falls from 1 to 0 over
// kFadeFrames frames and silence follows, until the game thread halts the channel.
struct FadeOut {
  std::atomic<int> left{0};
  std::atomic<bool> done{false};
  std::atomic<bool> running{false};
};
std::array<FadeOut, kMixerChannels> fades;

void SDLCALL fadeEffect(int mixerChannel, void* stream, int len, void*) {
  auto& f = fades[static_cast<std::size_t>(mixerChannel)];
  const int left = f.left.load();
  if (left <= 0) {
    std::memset(stream, 0, static_cast<std::size_t>(len));
  } else {
    ramp(stream, len, static_cast<float>(left) / kFadeFrames, -1.0f / kFadeFrames);
    const int frames =
        len / std::max(1, static_cast<int>(SDL_AUDIO_BITSIZE(sampleFormat) / 8) * sampleChannels);
    f.left.store(std::max(0, left - frames));
  }
  if (f.left.load() == 0) f.done.store(true);
}

void SDLCALL fadeEnded(int mixerChannel, void*) {
  fades[static_cast<std::size_t>(mixerChannel)].running.store(false);
}

// The master volume's way to and from silence, applied to the final mix: the target is set by the
// game thread, the gain moves to it on the audio thread.
std::atomic<float> masterTarget{1};
float masterGain = 1;

void SDLCALL masterRamp(void*, Uint8* stream, int len) {
  const float target = masterTarget.load();
  if (masterGain == target) {
    if (target == 0) std::memset(stream, 0, static_cast<std::size_t>(len));
    return;
  }
  masterGain = ramp(stream, len, masterGain, (target > masterGain ? 1.0f : -1.0f) / kFadeFrames);
}

// A sound started while the master volume is 0 or on its way there: silent while it stays so.
// The final mix's ramp fades out only what played before, and would let the new sound's first
// milliseconds through.
void SDLCALL muteEffect(int, void* stream, int len, void*) {
  if (masterTarget.load() == 0) std::memset(stream, 0, static_cast<std::size_t>(len));
}

}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::open(std::string& error) {
  {
    std::lock_guard<std::mutex> lock(finishedMutex);
    if (deviceOpen) {
      error = "the audio device is already open";
      return nullptr;
    }
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG);  // Ogg support may also come built in; a failure shows when loading
  if (Mix_OpenAudio(kRate, AUDIO_S16SYS, kOutputChannels, kBufferFrames) != 0) {
    error = Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<MixerAudioBackend> backend(new MixerAudioBackend());
  Uint16 format = 0;
  Mix_QuerySpec(&backend->rate_, &format, &backend->channels_);
  backend->format_ = format;
  backend->frameBytes_ = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * backend->channels_;
  Mix_AllocateChannels(kMixerChannels);
  sampleFormat = format;
  sampleChannels = backend->channels_;
  backend->map_.assign(Audio::kChannels + 1, 0);
  backend->mappedBy_.assign(kMixerChannels, 0);
  for (int c = 1; c <= Audio::kChannels; ++c) {
    backend->map_[static_cast<std::size_t>(c)] = c - 1;
    backend->mappedBy_[static_cast<std::size_t>(c - 1)] = c;
  }
  for (auto& o : owners) o.store(0);
  for (auto& f : fades) {
    f.left.store(0);
    f.done.store(false);
    f.running.store(false);
  }
  {
    std::lock_guard<std::mutex> lock(finishedMutex);
    finishedChannels.clear();
    deviceOpen = true;
  }
  Mix_ChannelFinished(&onChannelFinished);
  masterTarget.store(1);
  masterGain = 1;
  if (rampable(format)) Mix_SetPostMix(&masterRamp, nullptr);

  const std::vector<std::int16_t> zeros(kSilentFrames, 0);
  std::string problem;
  backend->silent_ =
      backend->makeChunk(backend->toDevice(zeros.data(), zeros.size(), 1, kRate, problem), problem);
  if (!backend->silent_) {
    error = "cannot make a silent sound: " + problem;
    return nullptr;  // the destructor closes the device again
  }
  return backend;
}

MixerAudioBackend::~MixerAudioBackend() {
  Mix_SetPostMix(nullptr, nullptr);
  Mix_HaltChannel(-1);
  Mix_ChannelFinished(nullptr);
  {
    std::lock_guard<std::mutex> lock(finishedMutex);
    deviceOpen = false;
    finishedChannels.clear();
  }
  // Sounds may outlive the device; their chunks go now, while the mixer still knows them.
  for (auto& weak : chunks_) {
    if (auto chunk = weak.lock()) chunk->release();
  }
  if (silent_) silent_->release();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::vector<unsigned char> MixerAudioBackend::toDevice(const std::int16_t* samples, std::size_t frames,
                                                       int channels, int rate, std::string& error) const {
  std::vector<unsigned char> out;
  const std::size_t inBytes = frames * static_cast<std::size_t>(channels) * sizeof(std::int16_t);
  if (inBytes > static_cast<std::size_t>(INT_MAX) / 8) {
    error = "sound too long";
    return out;
  }
  SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(channels), rate, format_,
                                               static_cast<Uint8>(channels_), rate_);
  if (!stream) {
    error = SDL_GetError();
    return out;
  }
  bool ok = inBytes == 0 || SDL_AudioStreamPut(stream, samples, static_cast<int>(inBytes)) == 0;
  ok = ok && SDL_AudioStreamFlush(stream) == 0;
  if (ok) {
    out.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)));
    const int got = out.empty() ? 0 : SDL_AudioStreamGet(stream, out.data(), static_cast<int>(out.size()));
    if (got < 0) {
      ok = false;
    } else {
      out.resize(static_cast<std::size_t>(got - got % std::max(1, frameBytes_)));
    }
  }
  if (!ok) {
    error = SDL_GetError();
    out.clear();
  }
  SDL_FreeAudioStream(stream);
  return out;
}

std::shared_ptr<MixerAudioBackend::Chunk> MixerAudioBackend::makeChunk(std::vector<unsigned char> pcm,
                                                                       std::string& error) {
  if (pcm.empty()) {
    if (error.empty()) error = "no samples";
    return nullptr;
  }
  auto holder = std::make_shared<Chunk>();
  holder->pcm = std::move(pcm);
  holder->chunk = Mix_QuickLoad_RAW(holder->pcm.data(), static_cast<Uint32>(holder->pcm.size()));
  if (!holder->chunk) {
    error = Mix_GetError();
    return nullptr;
  }
  return holder;
}

std::string MixerAudioBackend::load(const std::string& path, SoundData& out) {
  std::erase_if(chunks_, [](const std::weak_ptr<Chunk>& w) { return w.expired(); });
  std::shared_ptr<Chunk> holder;
  if (lowerCaseExtension(path) == ".caf") {
    auto file = std::make_shared<MappedFile>(path);
    if (!file->ok()) return "cannot open the file";
    const CafLayoutResult found = readCafLayout(file->bytes());
    if (!found) return found.error;
    const CafLayout& l = *found.layout;
    const std::size_t bytes = l.frames * static_cast<std::size_t>(frameBytes_);
    if (bytes >= kPlayedFromFileBytes && l.nativeSixteenBit() && l.sampleRate == rate_ &&
        l.channels == channels_ && format_ == AUDIO_S16SYS && bytes <= UINT32_MAX) {
      // A long track in the device's own format plays straight from the file: its samples are
      // read as the mixer comes to them, and never held decoded.
      holder = std::make_shared<Chunk>();
      holder->file = file;
      holder->chunk = Mix_QuickLoad_RAW(const_cast<Uint8*>(file->bytes().data() + l.dataOffset),
                                        static_cast<Uint32>(bytes));
      if (!holder->chunk) return Mix_GetError();
      out.frames = static_cast<std::int64_t>(l.frames);
      out.sampleRate = l.sampleRate;
      out.channels = l.channels;
      out.durationMs = l.durationMs();
      chunks_.push_back(holder);
      out.owner = this;
      out.native = holder;
      return "";
    }
    CafResult caf = readCaf(file->bytes());
    file.reset();
    if (!caf) return caf.error;
    const PcmSound& pcm = *caf.sound;
    out.frames = static_cast<std::int64_t>(pcm.frames());
    out.sampleRate = pcm.sampleRate;
    out.channels = pcm.channels;
    out.durationMs = pcm.durationMs();
    if (pcm.frames() > 0) {
      std::string error;
      holder =
          makeChunk(toDevice(pcm.samples.data(), pcm.frames(), pcm.channels, pcm.sampleRate, error), error);
      if (!holder) return error;
    }
    // An empty sound is valid: it plays the short silence.
  } else {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) return "cannot open the file";
    Mix_Chunk* chunk = Mix_LoadWAV_RW(file, 1);
    if (!chunk) return Mix_GetError();
    holder = std::make_shared<Chunk>();
    holder->chunk = chunk;
    out.frames =
        frameBytes_ > 0 ? static_cast<std::int64_t>(chunk->alen / static_cast<Uint32>(frameBytes_)) : 0;
    out.sampleRate = rate_;
    out.channels = channels_;
    out.durationMs = rate_ > 0 ? 1000.0 * static_cast<double>(out.frames) / rate_ : 0.0;
  }
  if (holder) chunks_.push_back(holder);
  out.owner = this;
  out.native = holder;
  return "";
}

int MixerAudioBackend::play(const SoundData* sound, int channel, int loops, int fadeInMs) {
  Mix_Chunk* chunk = silent_->chunk;
  if (sound && sound->owner == this && sound->native) {
    if (Mix_Chunk* own = static_cast<const Chunk*>(sound->native.get())->chunk) chunk = own;
  }
  if (channel == 0) {
    for (int c = Audio::kReservedChannels + 1; c <= Audio::kChannels && channel == 0; ++c)
      if (!isPlaying(c)) channel = c;
    if (channel == 0) return 0;
  }
  int m = mixerChannel(channel);
  if (Mix_Playing(m)) {
    // What plays there ends now for the game (its end reported before the new play starts) and
    // fades out for the ear, while the channel goes on from a spare mixer channel.
    release(m);
    const int spare = spareChannel();
    if (spare >= 0) {
      mappedBy_[static_cast<std::size_t>(m)] = 0;
      map_[static_cast<std::size_t>(channel)] = spare;
      mappedBy_[static_cast<std::size_t>(spare)] = channel;
      m = spare;
    } else {
      Mix_HaltChannel(m);  // every mixer channel busy: the hard way
    }
  }
  fades[static_cast<std::size_t>(m)].done.store(false);
  owners[static_cast<std::size_t>(m)].store(channel);
  // Registered on the idle channel before the play, so that not one buffer of it is mixed
  // unmuted; the mixer drops a channel's effects when its play ends.
  const bool muted = masterTarget.load() == 0 && Mix_RegisterEffect(m, &muteEffect, nullptr, nullptr) != 0;
  const int used =
      fadeInMs > 0 ? Mix_FadeInChannel(m, chunk, loops, fadeInMs) : Mix_PlayChannel(m, chunk, loops);
  if (used < 0) {
    if (muted) Mix_UnregisterEffect(m, &muteEffect);
    owners[static_cast<std::size_t>(m)].store(0);
    return 0;
  }
  return channel;
}

void MixerAudioBackend::release(int m) {
  if (const int channel = owners[static_cast<std::size_t>(m)].exchange(0)) report(channel);
  if (!rampable(format_)) {
    Mix_HaltChannel(m);
    return;
  }
  auto& f = fades[static_cast<std::size_t>(m)];
  if (f.running.exchange(true)) return;  // fading out already
  f.left.store(kFadeFrames);
  f.done.store(false);
  if (Mix_RegisterEffect(m, &fadeEffect, &fadeEnded, nullptr) == 0) {
    f.running.store(false);
    Mix_HaltChannel(m);
  }
}

int MixerAudioBackend::spareChannel() const {
  for (int m = 0; m < kMixerChannels; ++m)
    if (mappedBy_[static_cast<std::size_t>(m)] == 0 && !Mix_Playing(m)) return m;
  return -1;
}

void MixerAudioBackend::stop(int channel) {
  if (channel == 0) {
    for (int m = 0; m < kMixerChannels; ++m)
      if (Mix_Playing(m)) release(m);
  } else if (const int m = mixerChannel(channel); Mix_Playing(m)) {
    release(m);
  }
}

bool MixerAudioBackend::isPlaying(int channel) const {
  if (channel == 0) {
    for (int c = 1; c <= Audio::kChannels; ++c)
      if (isPlaying(c)) return true;
    return false;
  }
  const int m = mixerChannel(channel);
  return Mix_Playing(m) && owners[static_cast<std::size_t>(m)].load() == channel;
}

void MixerAudioBackend::setMasterVolume(double volume) {
  volume = std::clamp(volume, 0.0, 1.0);
  // The level itself goes to the mixer; the way to and from silence is the ramp of the final mix.
  if (volume > 0 || !rampable(format_))
    Mix_MasterVolume(static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
  masterTarget.store(volume > 0 || !rampable(format_) ? 1.0f : 0.0f);
}

void MixerAudioBackend::update(double) {
  // Channels whose fade-out has run its course stop for good.
  for (int m = 0; m < kMixerChannels; ++m)
    if (fades[static_cast<std::size_t>(m)].done.exchange(false)) Mix_HaltChannel(m);
}

std::vector<int> MixerAudioBackend::takeFinished() {
  std::vector<int> out;
  std::lock_guard<std::mutex> lock(finishedMutex);
  out.swap(finishedChannels);
  return out;
}

}  // namespace engine
