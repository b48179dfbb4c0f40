/*
 * CafBuilder appends a file header and then whatever chunks the caller asks for, in call order and
 * without checking them, so broken files are as easy to make as good ones. Header fields go
 * through putBE, since CAF stores them big-endian, while sample bytes arrive ready-made, for
 * instance from s16le. monoCaf puts a plain valid file together this way, and writeFile saves
 * bytes in a folder that lasts as long as the process.
 */
#pragma once

// Builds CAF files byte by byte, so each test can say exactly what is in the file.

#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace tumbix_test {

using Bytes = std::vector<std::uint8_t>;

// Highest byte first: 0x0102 with width 2 gives 01 02. Bits above the width are dropped.
inline void putBE(Bytes& b, std::uint64_t v, int width) {
  for (int i = width - 1; i >= 0; --i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
inline void putLE(Bytes& b, std::uint64_t v, int width) {
  for (int i = 0; i < width; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

constexpr std::uint32_t kFloat = 1;
constexpr std::uint32_t kLittle = 2;

// The defaults form a valid 16-bit mono format. Nothing is recomputed, so a change to channels or
// bits needs a matching bytesPerPacket unless a mismatch is wanted.
struct Desc {
  double rate = 44100;
  std::string format = "lpcm";
  std::uint32_t flags = kLittle;
  std::uint32_t bytesPerPacket = 2;
  std::uint32_t framesPerPacket = 1;
  std::uint32_t channels = 1;
  std::uint32_t bits = 16;
};

class CafBuilder {
 public:
  explicit CafBuilder(std::uint16_t version = 1) {
    bytes_ = {'c', 'a', 'f', 'f'};
    putBE(bytes_, version, 2);
    putBE(bytes_, 0, 2);
  }
  // size is written as given, whatever the length of body; -1 becomes eight bytes of ff. type
  // needs at least four characters.
  CafBuilder& chunk(const std::string& type, const Bytes& body, std::int64_t size) {
    bytes_.insert(bytes_.end(), type.begin(), type.begin() + 4);
    putBE(bytes_, static_cast<std::uint64_t>(size), 8);
    bytes_.insert(bytes_.end(), body.begin(), body.end());
    return *this;
  }
  CafBuilder& chunk(const std::string& type, const Bytes& body) {
    return chunk(type, body, static_cast<std::int64_t>(body.size()));
  }
  CafBuilder& desc(const Desc& d) {
    Bytes b;
    putBE(b, std::bit_cast<std::uint64_t>(d.rate), 8);
    b.insert(b.end(), d.format.begin(), d.format.begin() + 4);
    putBE(b, d.flags, 4);
    putBE(b, d.bytesPerPacket, 4);
    putBE(b, d.framesPerPacket, 4);
    putBE(b, d.channels, 4);
    putBE(b, d.bits, 4);
    return chunk("desc", b);
  }
  // Audio data after the 4-byte edit count; `size` overrides the chunk size written.
  CafBuilder& data(const Bytes& samples, std::int64_t size) {
    Bytes b(4, 0);
    b.insert(b.end(), samples.begin(), samples.end());
    return chunk("data", b, size);
  }
  CafBuilder& data(const Bytes& samples) {
    // The 4 is the edit count: 6 bytes of samples make a chunk of 10.
    return data(samples, static_cast<std::int64_t>(samples.size() + 4));
  }
  const Bytes& bytes() const { return bytes_; }

 private:
  Bytes bytes_;
};

inline Bytes s16le(const std::vector<std::int16_t>& s) {
  Bytes b;
  for (auto v : s) putLE(b, static_cast<std::uint16_t>(v), 2);
  return b;
}

// A 16-bit little-endian mono file of `frames` frames of a quiet square wave.
inline Bytes monoCaf(int rate, int frames) {
  std::vector<std::int16_t> s(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i) s[static_cast<std::size_t>(i)] = (i / 20) % 2 ? 3000 : -3000;
  Desc d;
  d.rate = rate;
  return CafBuilder().desc(d).data(s16le(s)).bytes();
}

// A folder of this test process, removed when the process ends.
inline const std::filesystem::path& scratchDir() {
  static const struct Dir {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("tumbix-audio-tests-" + std::to_string(::getpid()));
    Dir() { std::filesystem::create_directories(path); }
    ~Dir() {
      // Passing an error code keeps a failed removal from throwing out of the destructor.
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  } dir;
  return dir.path;
}

inline std::string writeFile(const std::string& name, const Bytes& bytes) {
  const auto path = (scratchDir() / name).string();
  // The temporary stream closes at the end of the statement, so the file is complete when its path
  // is returned.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

}  // namespace tumbix_test
