#include "engine/audio/MixerAudioBackend.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <mutex>

#include "engine/audio/CafReader.hpp"

namespace engine {

struct MixerAudioBackend::Chunk {
  Mix_Chunk* chunk = nullptr;
  std::vector<unsigned char> pcm;  // owned samples of a chunk made from our own decoding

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

// Filled by the mixer's thread, emptied by the game thread. Nothing else happens in the callback.
std::mutex finishedMutex;
std::vector<int> finishedChannels;
bool deviceOpen = false;

void SDLCALL onChannelFinished(int mixerChannel) {
  std::lock_guard<std::mutex> lock(finishedMutex);
  if (deviceOpen) finishedChannels.push_back(mixerChannel + 1);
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
  Mix_AllocateChannels(Audio::kChannels);
  Mix_ReserveChannels(Audio::kReservedChannels);
  {
    std::lock_guard<std::mutex> lock(finishedMutex);
    finishedChannels.clear();
    deviceOpen = true;
  }
  Mix_ChannelFinished(&onChannelFinished);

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
    CafResult caf = readCafFile(path);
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
  const int mixerChannel = channel == 0 ? -1 : channel - 1;
  // Halting first makes the replaced play report its end before the new one starts.
  if (mixerChannel >= 0 && Mix_Playing(mixerChannel)) Mix_HaltChannel(mixerChannel);
  const int used = fadeInMs > 0 ? Mix_FadeInChannel(mixerChannel, chunk, loops, fadeInMs)
                                : Mix_PlayChannel(mixerChannel, chunk, loops);
  return used < 0 ? 0 : used + 1;
}

void MixerAudioBackend::stop(int channel) { Mix_HaltChannel(channel == 0 ? -1 : channel - 1); }

bool MixerAudioBackend::isPlaying(int channel) const {
  return Mix_Playing(channel == 0 ? -1 : channel - 1) > 0;
}

void MixerAudioBackend::setMasterVolume(double volume) {
  Mix_MasterVolume(static_cast<int>(std::lround(std::clamp(volume, 0.0, 1.0) * MIX_MAX_VOLUME)));
}

void MixerAudioBackend::update(double) {}

std::vector<int> MixerAudioBackend::takeFinished() {
  std::vector<int> out;
  std::lock_guard<std::mutex> lock(finishedMutex);
  out.swap(finishedChannels);
  return out;
}

}  // namespace engine
