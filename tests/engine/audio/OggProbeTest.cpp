/*
 * Checks the Ogg probe on hand-made pages, so granules, serials and cut-off points can be chosen
 * freely. page() wraps one packet, vorbisId() makes the packet that opens a Vorbis stream, and
 * join() strings pages into a file.
 */
#include <gtest/gtest.h>

#include "CafBytes.hpp"
#include "engine/audio/OggProbe.hpp"

using namespace tumbix_test;

namespace {

// One Ogg page holding `body` as a single packet (bodies here stay under 255 bytes).
Bytes page(std::int64_t granule, std::uint32_t serial, const Bytes& body) {
  Bytes b = {'O', 'g', 'g', 'S', 0, 0};
  putLE(b, static_cast<std::uint64_t>(granule), 8);
  putLE(b, serial, 4);
  putLE(b, 0, 4);  // sequence
  putLE(b, 0, 4);  // checksum (not checked by the probe)
  // One segment follows, and its single length byte is the body size. A value below 255 also ends
  // the packet here; header and length byte come to 28 bytes.
  b.push_back(1);
  b.push_back(static_cast<std::uint8_t>(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

// The identification header: 7 bytes of type and name, 4 of version, 1 of channels and 4 of rate,
// then 14 zero bytes up to the fixed size of 30.
Bytes vorbisId(int channels, std::uint32_t rate) {
  Bytes b = {1, 'v', 'o', 'r', 'b', 'i', 's'};
  putLE(b, 0, 4);
  b.push_back(static_cast<std::uint8_t>(channels));
  putLE(b, rate, 4);
  b.resize(30, 0);
  return b;
}

Bytes join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

}  // namespace

TEST(OggProbe, LengthIsTheLastGranuleOfTheVorbisStream) {
  // A granule of -1 means that no packet ends on that page, so it must not count as a length. The
  // answer is 66150 from the last page of serial 7: 66150 / 44100 = 1.5 s.
  const Bytes file =
      join({page(0, 7, vorbisId(2, 44100)), page(-1, 7, Bytes(40, 0)), page(22050, 7, Bytes(10, 0)),
            page(99999999, 8, Bytes(3, 0)),  // another stream's page is ignored
            page(66150, 7, Bytes(10, 0))});
  const auto r = engine::probeOggVorbis(file);
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(r.info->channels, 2);
  EXPECT_EQ(r.info->sampleRate, 44100);
  EXPECT_EQ(r.info->frames, 66150);
  EXPECT_DOUBLE_EQ(r.info->durationMs(), 1500.0);
}

TEST(OggProbe, RejectsDamagedFiles) {
  const Bytes good = join({page(0, 7, vorbisId(1, 22050)), page(22050, 7, Bytes(10, 0))});
  for (std::size_t n = 1; n < good.size(); ++n) {
    // The file has 28 + 30 + 28 + 10 = 96 bytes, so the skipped prefix is 96 - 38 = 58 bytes,
    // exactly the first page.
    if (n == good.size() - 10 - 28) continue;  // a whole first page is a valid (empty) stream
    const auto r = engine::probeOggVorbis(Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)));
    EXPECT_FALSE(r) << "prefix of " << n << " bytes";
  }
  EXPECT_FALSE(engine::probeOggVorbis(Bytes{}));
  EXPECT_FALSE(engine::probeOggVorbis(CafBuilder().bytes()));
  const auto opus = engine::probeOggVorbis(
      page(0, 1, Bytes{'O', 'p', 'u', 's', 'H', 'e', 'a', 'd', 1, 2, 0, 0, 0x80, 0xbb, 0, 0}));
  EXPECT_FALSE(opus);
  EXPECT_NE(opus.error.find("Vorbis"), std::string::npos);
}
