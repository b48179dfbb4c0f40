#pragma once

// Reader for Core Audio Format files holding linear PCM. Every sample format the sound
// tools can write is turned into interleaved signed 16-bit samples at the file's own rate.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Decoded sound: interleaved 16-bit samples, `channels` per frame.
struct PcmSound {
  int sampleRate = 0;
  int channels = 0;
  std::vector<std::int16_t> samples;

  std::size_t frames() const {
    return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
  }
  double durationMs() const {
    return sampleRate > 0 ? 1000.0 * static_cast<double>(frames()) / sampleRate : 0.0;
  }
};

// Either a decoded sound or the reason the file could not be read.
struct CafResult {
  std::optional<PcmSound> sound;
  std::string error;

  explicit operator bool() const { return sound.has_value(); }
};

// Where a file's samples lie and how they are written, without reading them.
struct CafLayout {
  int sampleRate = 0;
  int channels = 0;
  int bits = 0;  // per sample
  bool isFloat = false;
  bool little = false;         // little-endian samples
  std::size_t dataOffset = 0;  // of the first sample, from the start of the file
  std::size_t frames = 0;      // whole frames (a partial last one is left out)

  // Whether the samples are already interleaved 16-bit integers in this machine's byte order.
  bool nativeSixteenBit() const;
  double durationMs() const {
    return sampleRate > 0 ? 1000.0 * static_cast<double>(frames) / sampleRate : 0.0;
  }
};
struct CafLayoutResult {
  std::optional<CafLayout> layout;
  std::string error;
  explicit operator bool() const { return layout.has_value(); }
};

// Checks the file's header and chunks. Never throws on bad input; every malformed or truncated
// file yields an error message instead.
CafLayoutResult readCafLayout(std::span<const std::uint8_t> bytes);

// Parses a whole file held in memory, as readCafLayout checks it, and decodes its samples.
CafResult readCaf(std::span<const std::uint8_t> bytes);

// Reads the file at `path` and parses it; a file that cannot be opened is an error too.
CafResult readCafFile(const std::string& path);

// The file name's extension with its dot, in lower case ("" when there is none).
std::string lowerCaseExtension(const std::string& path);

}  // namespace engine
