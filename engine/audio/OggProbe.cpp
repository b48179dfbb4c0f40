/*
 * Walks an Ogg file in memory page by page, looking only at headers and lacing sizes. The first
 * page must identify the stream as Vorbis and gives its channels, rate and serial number; later
 * pages of that serial each update the last granule position, which becomes the frame count. Any
 * malformed or cut-off page fails the whole probe.
 */
#include "engine/audio/OggProbe.hpp"

#include <cstring>

namespace engine {
namespace {

constexpr std::size_t kPageHeaderSize = 27;

std::uint32_t le32(const std::uint8_t* p) {
  // Built from single bytes, so neither host byte order nor alignment matters.
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
         (std::uint32_t{p[3]} << 24);
}

std::int64_t le64(const std::uint8_t* p) {
  return static_cast<std::int64_t>(std::uint64_t{le32(p)} | (std::uint64_t{le32(p + 4)} << 32));
}

OggProbeResult fail(std::string message) {
  OggProbeResult r;
  r.error = std::move(message);
  return r;
}

}  // namespace

OggProbeResult probeOggVorbis(std::span<const std::uint8_t> bytes) {
  const std::size_t size = bytes.size();
  const std::uint8_t* base = bytes.data();
  OggInfo info;
  bool haveId = false;
  std::uint32_t serial = 0;
  std::int64_t lastGranule = -1;

  std::size_t pos = 0;
  while (pos < size) {
    // The size checks subtract from what is left instead of adding to pos, so they cannot wrap
    // around.
    if (size - pos < kPageHeaderSize) return fail("truncated Ogg page header");
    const std::uint8_t* page = base + pos;
    if (std::memcmp(page, "OggS", 4) != 0) return fail("not an Ogg file (bad page magic)");
    const std::int64_t granule = le64(page + 6);
    const std::uint32_t pageSerial = le32(page + 14);
    const std::size_t segments = page[26];
    if (size - pos - kPageHeaderSize < segments) return fail("truncated Ogg segment table");
    std::size_t bodySize = 0;
    // The body length is the sum of the segment table: entries 255, 255 and 10 make 520 bytes.
    for (std::size_t i = 0; i < segments; ++i) bodySize += page[kPageHeaderSize + i];
    const std::size_t headerSize = kPageHeaderSize + segments;
    if (size - pos - headerSize < bodySize) return fail("truncated Ogg page");
    const std::uint8_t* body = page + headerSize;

    if (!haveId) {
      // The first page carries the Vorbis identification header alone.
      if (bodySize < 16 || body[0] != 1 || std::memcmp(body + 1, "vorbis", 6) != 0)
        return fail("the Ogg stream is not Vorbis");
      // The 16-byte minimum above covers this byte and the four of the rate at 12 to 15.
      info.channels = body[11];
      info.sampleRate = static_cast<int>(le32(body + 12));
      // A rate too large for int turns negative in the cast and is refused here.
      if (info.channels < 1 || info.sampleRate < 1) return fail("bad Vorbis identification header");
      serial = pageSerial;
      haveId = true;
    } else if (pageSerial == serial && granule >= 0) {
      // A granule of -1 marks a page on which no packet ends, so it must not replace the last real
      // position.
      lastGranule = granule;
    }
    pos += headerSize + bodySize;
  }
  if (!haveId) return fail("empty file");
  info.frames = lastGranule > 0 ? lastGranule : 0;
  OggProbeResult r;
  r.info = info;
  return r;
}

}  // namespace engine
