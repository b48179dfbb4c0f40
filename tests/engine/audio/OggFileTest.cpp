/*
 * Builds Ogg Vorbis files in memory with the real encoder and feeds them to the two readers of
 * such files. The probe must find the channels, rate and length that went into the encoder, and a
 * sound loaded through the null backend must report the same length. The SDL_mixer backend must
 * load such a file, play it and report its end. The encoded bytes pass through writeFile because
 * loadSound takes a path.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdlib>

#include "CafBytes.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/audio/NullAudioBackend.hpp"
#include "engine/audio/OggProbe.hpp"

using namespace tumbix_test;

namespace {

// Encodes `frames` frames of a sine as Ogg Vorbis, the way the sound tool ships them.
Bytes encodeOgg(int channels, int rate, int frames) {
  Bytes out;
  auto write = [&out](const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  };
  vorbis_info vi;
  vorbis_info_init(&vi);
  EXPECT_EQ(vorbis_encode_init_vbr(&vi, channels, rate, 0.4f), 0);
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  // The serial number tags the pages of this one logical stream; a fixed value is enough, as
  // nothing else is multiplexed with it.
  ogg_stream_init(&os, 42);
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  // Flushing forces the three header packets out now, so the first audio packet starts on a page
  // of its own, as the Vorbis mapping requires.
  ogg_page page;
  while (ogg_stream_flush(&os, &page)) write(page);

  float** buffer = vorbis_analysis_buffer(&vd, frames);
  for (int c = 0; c < channels; ++c)
    for (int i = 0; i < frames; ++i)
      buffer[c][i] = 0.3f * std::sin(6.2831853f * 440.0f * static_cast<float>(i) / rate);
  vorbis_analysis_wrote(&vd, frames);
  // A count of zero marks the end of input. Without it the encoder would hold back its last
  // blocks, and the final granule would not be cut to exactly `frames`, which the length check
  // relies on.
  vorbis_analysis_wrote(&vd, 0);
  ogg_packet packet;
  while (vorbis_analysis_blockout(&vd, &vb) == 1) {
    vorbis_analysis(&vb, nullptr);
    vorbis_bitrate_addblock(&vb);
    while (vorbis_bitrate_flushpacket(&vd, &packet)) {
      ogg_stream_packetin(&os, &packet);
      while (ogg_stream_pageout(&os, &page)) write(page);
    }
  }
  while (ogg_stream_flush(&os, &page)) write(page);
  // The block and the DSP state refer to `vi`, so they are cleared before it.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

}  // namespace

TEST(OggFile, TheProbeReadsTheLengthOfARealEncoding) {
  const Bytes file = encodeOgg(2, 22050, 11025);
  const auto r = engine::probeOggVorbis(file);
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(r.info->channels, 2);
  EXPECT_EQ(r.info->sampleRate, 22050);
  EXPECT_EQ(r.info->frames, 11025);

  engine::Audio silent(std::make_unique<engine::NullAudioBackend>());
  const auto sound = silent.loadSound(writeFile("probe_o.ogg", file));
  ASSERT_TRUE(sound.loaded());
  // 11025 frames at 22050 Hz are half a second.
  EXPECT_DOUBLE_EQ(sound.durationMs(), 500.0);
}

TEST(OggFile, TheMixerLoadsAndPlaysOgg) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  auto audio = engine::Audio::create(true);
  ASSERT_TRUE(audio->isReal());
  const auto sound = audio->loadSound(writeFile("real_o.ogg", encodeOgg(1, 44100, 4410)));
  ASSERT_TRUE(sound.loaded());
  EXPECT_NEAR(sound.durationMs(), 100.0, 1.0);

  bool completed = false;
  engine::PlayOptions o;
  o.onComplete = [&](const engine::AudioCompletion& c) { completed = c.completed; };
  EXPECT_GE(audio->play(sound, o), 3);
  const Uint32 start = SDL_GetTicks();
  // Completion is delivered from update(), so the loop must keep calling it; the limit of 4 s ends
  // the wait if the 100 ms sound never reports.
  while (!completed && SDL_GetTicks() - start < 4000) {
    SDL_Delay(5);
    audio->update(SDL_GetTicks());
  }
  EXPECT_TRUE(completed);
}
