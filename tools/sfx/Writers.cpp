/*
 * Turns finished float samples into complete files in memory; writing them to disk is left to the
 * caller. The CAF form is built byte by byte: big-endian header fields through the small put
 * helpers, then little-endian samples. The Ogg form goes through libvorbis, which makes packets,
 * and libogg, which gathers them into pages.
 */
#include "Writers.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <vorbis/vorbisenc.h>

namespace sfx {
namespace {

// Shifting instead of copying memory gives the same byte order on every machine.
void put32be(std::vector<std::uint8_t>& b, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<std::uint8_t>(v >> s));
}
void put64be(std::vector<std::uint8_t>& b, std::uint64_t v) {
  for (int s = 56; s >= 0; s -= 8) b.push_back(static_cast<std::uint8_t>(v >> s));
}
void put16be(std::vector<std::uint8_t>& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v >> 8));
  b.push_back(static_cast<std::uint8_t>(v));
}
// Copies exactly four characters, without the terminator.
void putTag(std::vector<std::uint8_t>& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

std::vector<std::int16_t> toInt16(const Pcm& pcm) {
  std::vector<std::int16_t> out(pcm.samples.size());
  for (size_t i = 0; i < out.size(); ++i) {
    // Clamped first, as a larger value would not fit 16 bits. Scaling by 32767 keeps both ends
    // symmetric: -1 becomes -32767 and 0.5 becomes 16384.
    const double v = std::clamp(static_cast<double>(pcm.samples[i]), -1.0, 1.0) * 32767.0;
    out[i] = static_cast<std::int16_t>(std::lround(v));
  }
  return out;
}

std::vector<std::uint8_t> encodeCaf(const Pcm& pcm) {
  const auto pcm16 = toInt16(pcm);
  const std::uint32_t bytesPerFrame = 2u * static_cast<std::uint32_t>(pcm.channels);
  std::vector<std::uint8_t> b;
  // 68 bytes come before the samples: 8 of file header, 12 + 32 for the description, 12 + 4 for
  // the start of the data.
  b.reserve(68 + pcm16.size() * 2);
  putTag(b, "caff");
  put16be(b, 1);  // file version
  put16be(b, 0);  // file flags
  putTag(b, "desc");
  put64be(b, 32);
  double rate = kRate;
  std::uint64_t rateBits;
  // Copies the bits of the double unchanged, so that put64be can write them big-endian.
  std::memcpy(&rateBits, &rate, sizeof rateBits);
  put64be(b, rateBits);
  putTag(b, "lpcm");
  put32be(b, 2);  // integer samples, little-endian
  put32be(b, bytesPerFrame);
  put32be(b, 1);  // frames per packet
  put32be(b, static_cast<std::uint32_t>(pcm.channels));
  put32be(b, 16);
  putTag(b, "data");
  // The size counts the 4-byte edit count too: one second of mono gives 88204.
  put64be(b, 4 + pcm16.size() * 2);
  put32be(b, 0);  // edit count
  for (std::int16_t s : pcm16) {
    const auto u = static_cast<std::uint16_t>(s);
    b.push_back(static_cast<std::uint8_t>(u & 0xff));
    b.push_back(static_cast<std::uint8_t>(u >> 8));
  }
  return b;
}

std::vector<std::uint8_t> encodeOgg(const Pcm& pcm, float quality, int serial, const std::string& title) {
  std::vector<std::uint8_t> out;
  auto append = [&out](const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  };

  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, pcm.channels, kRate, quality) != 0) {
    vorbis_info_clear(&vi);
    return {};
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "TITLE", title.c_str());
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, serial);

  ogg_packet header, headerComment, headerCode;
  // The three header packets must come before any audio. Flushing closes their last page early, so
  // the audio starts on a fresh one, as Ogg Vorbis demands.
  vorbis_analysis_headerout(&vd, &vc, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &headerComment);
  ogg_stream_packetin(&os, &headerCode);
  ogg_page page;
  while (ogg_stream_flush(&os, &page) != 0) append(page);

  const size_t frames = pcm.frames();
  const size_t chunk = 4096;
  size_t pos = 0;
  bool eos = false;
  while (!eos) {
    // Never underflows, as pos advances by no more than what is left. Zero means the input is used
    // up, and an empty write then tells the encoder to finish; this also ends an empty sound.
    const size_t n = std::min(chunk, frames - pos);
    if (n == 0) {
      vorbis_analysis_wrote(&vd, 0);
    } else {
      // The encoder wants one array per channel, so the interleaved samples are split here.
      float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < pcm.channels; ++c) buffer[c][i] = pcm.samples[(pos + i) * pcm.channels + c];
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      pos += n;
    }
    // One write can complete no block or several, so all that are ready are drained before more
    // input goes in.
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet) != 0) {
        ogg_stream_packetin(&os, &packet);
        while (!eos && ogg_stream_pageout(&os, &page) != 0) {
          append(page);
          if (ogg_page_eos(&page)) eos = true;
        }
      }
    }
    if (n == 0 && !eos) {
      // Every packet went in; whatever is left flushes as the last page.
      while (ogg_stream_flush(&os, &page) != 0) append(page);
      eos = true;
    }
  }

  // The block and the encoder state refer to vi, so vi is cleared last.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

}  // namespace sfx
