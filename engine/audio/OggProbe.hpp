#pragma once

// Reads the length of an Ogg Vorbis file from its pages, without decoding any audio.
// The silent backend uses it so that ".ogg" sounds last as long as they would when heard.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace engine {

struct OggInfo {
  int sampleRate = 0;
  int channels = 0;
  std::int64_t frames = 0;  // the last granule position of the stream

  double durationMs() const {
    return sampleRate > 0 ? 1000.0 * static_cast<double>(frames) / sampleRate : 0.0;
  }
};

struct OggProbeResult {
  std::optional<OggInfo> info;
  std::string error;

  explicit operator bool() const { return info.has_value(); }
};

OggProbeResult probeOggVorbis(std::span<const std::uint8_t> bytes);

}  // namespace engine
