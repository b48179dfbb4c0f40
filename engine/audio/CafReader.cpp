/*
 * Turns the bytes of a CAF file into a PcmSound or an error message. readCafFile maps the file and
 * hands its bytes to readCaf, which has readCafLayout walk the chunks, check the format and locate
 * the samples before it picks the cheapest way to convert them. Every multi-byte header field goes
 * through the big-endian helpers, whatever the machine's order. Failures travel as results with an
 * empty optional and a message, and decoding relies on the layout having passed its checks.
 */
#include "engine/audio/CafReader.hpp"

#include "engine/audio/MappedFile.hpp"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

// Format flags of the 'desc' chunk for linear PCM.
constexpr std::uint32_t kFlagIsFloat = 1;
constexpr std::uint32_t kFlagIsLittleEndian = 2;

constexpr std::size_t kFileHeaderSize = 8;    // 'caff', version, flags
constexpr std::size_t kChunkHeaderSize = 12;  // type, 64-bit size
constexpr std::size_t kDescSize = 32;

constexpr int kMaxChannels = 2;
// Also keeps the rounded rate well within an int.
constexpr double kMaxSampleRate = 1'000'000.0;

std::uint32_t be32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

std::uint64_t be64(const std::uint8_t* p) { return (std::uint64_t{be32(p)} << 32) | be32(p + 4); }

std::uint16_t be16(const std::uint8_t* p) { return static_cast<std::uint16_t>((p[0] << 8) | p[1]); }

// Packs four characters as be32 reads them from a file, so tag("desc") is 0x64657363 and chunk
// types compare as plain integers.
constexpr std::uint32_t tag(const char (&s)[5]) {
  return (std::uint32_t(std::uint8_t(s[0])) << 24) | (std::uint32_t(std::uint8_t(s[1])) << 16) |
         (std::uint32_t(std::uint8_t(s[2])) << 8) | std::uint32_t(std::uint8_t(s[3]));
}

// Unprintable bytes become '?', so a damaged type can still go into an error message.
std::string fourcc(std::uint32_t code) {
  std::string s;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const char c = static_cast<char>((code >> shift) & 0xff);
    s += (c >= 0x20 && c < 0x7f) ? c : '?';
  }
  return s;
}

// Full scale is symmetric: 1.0 gives 32767 and -1.0 gives -32767, while 0.5 gives 16384. The clamp
// comes before the cast, as louder input would not fit 16 bits.
std::int16_t fromFloat(double v) {
  if (!(v == v)) return 0;  // NaN
  v = std::clamp(v, -1.0, 1.0);
  return static_cast<std::int16_t>(std::lround(v * 32767.0));
}

// Reads `width` bytes of one sample as an unsigned big-endian pattern.
std::uint64_t rawSample(const std::uint8_t* p, int width, bool little) {
  std::uint64_t v = 0;
  for (int i = 0; i < width; ++i) {
    // Little-endian bytes are taken from the last to the first: 34 12 gives 0x1234, just as
    // big-endian 12 34 does.
    const std::uint8_t b = little ? p[width - 1 - i] : p[i];
    v = (v << 8) | b;
  }
  return v;
}

// Expects a size that checkDesc accepts: 32 or 64 bits for floats, 8 to 32 for integers.
std::int16_t convertSample(const std::uint8_t* p, int bits, bool isFloat, bool little) {
  const int width = bits / 8;
  const std::uint64_t raw = rawSample(p, width, little);
  if (isFloat) {
    if (bits == 32) return fromFloat(std::bit_cast<float>(static_cast<std::uint32_t>(raw)));
    return fromFloat(std::bit_cast<double>(raw));
  }
  // Signed integer: keep the top 16 bits (8-bit samples are widened).
  if (bits == 8) return static_cast<std::int16_t>(static_cast<std::int8_t>(raw) * 256);
  // A 24-bit 0x123456 is shifted by 8 to 0x1234; the lower bits are cut off, not rounded.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(raw >> (bits - 16)));
}

// The 'desc' fields in the machine's byte order, not to be relied on until checkDesc has passed
// them.
struct Desc {
  double sampleRate = 0;
  std::uint32_t formatId = 0;
  std::uint32_t flags = 0;
  std::uint32_t bytesPerPacket = 0;
  std::uint32_t framesPerPacket = 0;
  std::uint32_t channels = 0;
  std::uint32_t bits = 0;
};

std::optional<std::string> checkDesc(const Desc& d) {
  if (d.formatId != tag("lpcm"))
    return "unsupported audio format '" + fourcc(d.formatId) + "' (only linear PCM is read)";
  // Written as a negated range so that a NaN rate is refused too.
  if (!(d.sampleRate > 0.0 && d.sampleRate <= kMaxSampleRate))
    return "bad sample rate " + std::to_string(d.sampleRate);
  if (d.channels < 1 || d.channels > kMaxChannels)
    return "unsupported channel count " + std::to_string(d.channels);
  const bool isFloat = (d.flags & kFlagIsFloat) != 0;
  if (isFloat ? (d.bits != 32 && d.bits != 64)
              : (d.bits != 8 && d.bits != 16 && d.bits != 24 && d.bits != 32))
    return "unsupported sample size " + std::to_string(d.bits) + (isFloat ? "-bit float" : "-bit integer");
  if (d.framesPerPacket != 1) return "linear PCM must have one frame per packet";
  // Samples must be tightly packed: stereo 24-bit needs 2 * 3 = 6 bytes. With the checks above,
  // this also guarantees a divisor above zero for the frame count.
  if (d.bytesPerPacket != d.channels * (d.bits / 8))
    return "bytes per packet " + std::to_string(d.bytesPerPacket) + " do not match the sample format";
  return std::nullopt;
}

template <class Result>
Result failWith(std::string message) {
  Result r;
  r.error = std::move(message);
  return r;
}

}  // namespace

bool CafLayout::nativeSixteenBit() const {
  return bits == 16 && !isFloat && little == (std::endian::native == std::endian::little);
}

CafLayoutResult readCafLayout(std::span<const std::uint8_t> bytes) {
  auto fail = failWith<CafLayoutResult>;
  const std::size_t size = bytes.size();
  const std::uint8_t* base = bytes.data();
  if (size < kFileHeaderSize) return fail("file too short for a CAF header");
  if (std::memcmp(base, "caff", 4) != 0) return fail("not a CAF file (bad magic)");
  if (be16(base + 4) != 1) return fail("unsupported CAF version " + std::to_string(be16(base + 4)));

  std::optional<Desc> desc;
  const std::uint8_t* data = nullptr;
  std::size_t dataBytes = 0;

  std::size_t pos = kFileHeaderSize;
  // pos never exceeds size, so the subtraction cannot wrap. Fewer than 12 trailing bytes are
  // ignored.
  while (size - pos >= kChunkHeaderSize) {
    const std::uint32_t type = be32(base + pos);
    const auto rawSize = static_cast<std::int64_t>(be64(base + pos + 4));
    pos += kChunkHeaderSize;
    // Each size is held against what is left before pos moves, which keeps every later read of the
    // body inside the file.
    const std::size_t left = size - pos;
    std::size_t chunkSize = 0;
    if (rawSize == -1) {
      // Only the audio data may run "to the end of the file".
      if (type != tag("data")) return fail("chunk '" + fourcc(type) + "' has no size");
      chunkSize = left;
    } else if (rawSize < 0) {
      return fail("chunk '" + fourcc(type) + "' has a negative size");
    } else if (static_cast<std::uint64_t>(rawSize) > left) {
      return fail("chunk '" + fourcc(type) + "' runs past the end of the file (truncated?)");
    } else {
      chunkSize = static_cast<std::size_t>(rawSize);
    }
    const std::uint8_t* body = base + pos;

    // The first 'desc' and the first 'data' count; repeats and other chunk types are stepped over.
    if (type == tag("desc") && !desc) {
      if (chunkSize < kDescSize) return fail("'desc' chunk too short");
      Desc d;
      d.sampleRate = std::bit_cast<double>(be64(body));
      d.formatId = be32(body + 8);
      d.flags = be32(body + 12);
      d.bytesPerPacket = be32(body + 16);
      d.framesPerPacket = be32(body + 20);
      d.channels = be32(body + 24);
      d.bits = be32(body + 28);
      desc = d;
    } else if (type == tag("data") && !data) {
      if (chunkSize < 4) return fail("'data' chunk too short for its edit count");
      data = body + 4;  // skip the edit count
      dataBytes = chunkSize - 4;
    }
    pos += chunkSize;
  }

  // Checked only after the walk, so the two chunks may come in either order.
  if (!desc) return fail("no 'desc' chunk");
  if (!data) return fail("no 'data' chunk");
  if (auto problem = checkDesc(*desc)) return fail(*problem);

  CafLayout l;
  // A rate such as 0.3 passes the check but rounds to 0; it is raised to 1 so that durations can
  // still be computed.
  l.sampleRate = std::max(1, static_cast<int>(std::lround(desc->sampleRate)));
  l.channels = static_cast<int>(desc->channels);
  l.bits = static_cast<int>(desc->bits);
  l.isFloat = (desc->flags & kFlagIsFloat) != 0;
  l.little = (desc->flags & kFlagIsLittleEndian) != 0;
  l.dataOffset = static_cast<std::size_t>(data - base);
  // With 4 bytes per packet, 10 data bytes give 2 frames. The division must stay after checkDesc.
  l.frames = dataBytes / desc->bytesPerPacket;  // a partial last frame is dropped
  CafLayoutResult r;
  r.layout = l;
  return r;
}

CafResult readCaf(std::span<const std::uint8_t> bytes) {
  const CafLayoutResult found = readCafLayout(bytes);
  if (!found) return failWith<CafResult>(found.error);
  const CafLayout& l = *found.layout;
  const std::uint8_t* data = bytes.data() + l.dataOffset;
  const int width = l.bits / 8;

  PcmSound out;
  out.sampleRate = l.sampleRate;
  out.channels = l.channels;
  out.samples.resize(l.frames * static_cast<std::size_t>(l.channels));
  if (out.samples.empty()) {
    // No whole frame: nothing to copy (an empty vector may hold no memory at all).
  } else if (l.nativeSixteenBit()) {
    // Already the samples kept: one block copy.
    std::memcpy(out.samples.data(), data, out.samples.size() * sizeof(std::int16_t));
  } else if (l.bits == 16 && !l.isFloat) {
    // Here the byte order differs from the machine's; samples are built bytewise, so the data
    // needs no alignment.
    for (std::size_t i = 0; i < out.samples.size(); ++i) {
      const std::uint8_t* p = data + 2 * i;
      out.samples[i] = static_cast<std::int16_t>(l.little ? (p[1] << 8 | p[0]) : (p[0] << 8 | p[1]));
    }
  } else {
    const std::uint8_t* p = data;
    for (std::int16_t& s : out.samples) {
      s = convertSample(p, l.bits, l.isFloat, l.little);
      p += width;
    }
  }
  CafResult r;
  r.sound = std::move(out);
  return r;
}

std::string lowerCaseExtension(const std::string& path) {
  const auto dot = path.find_last_of('.');
  const auto slash = path.find_last_of('/');
  // A dot before the last slash belongs to a directory: "a.b/file" has no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string ext = path.substr(dot);
  // tolower needs a value in unsigned char's range; a plain char may be negative.
  for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return ext;
}

CafResult readCafFile(const std::string& path) {
  const MappedFile file(path);
  if (!file.ok()) return failWith<CafResult>("cannot open the file");
  // The samples are copied out, so the result outlives the mapping.
  return readCaf(file.bytes());
}

}  // namespace engine
