// The two shipping forms of a sound: linear PCM in a CAF container and Ogg Vorbis.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Synth.hpp"

namespace sfx {

// 16-bit signed little-endian samples, clamped and rounded.
std::vector<std::int16_t> toInt16(const Pcm& pcm);

// The whole CAF file: 'caff' header, 'desc' (lpcm, 16-bit little-endian), 'data'.
std::vector<std::uint8_t> encodeCaf(const Pcm& pcm);

// The whole Ogg Vorbis file at the given VBR quality; `serial` fixes the stream's serial number
// so the same input always gives the same bytes. Empty on an encoder failure.
std::vector<std::uint8_t> encodeOgg(const Pcm& pcm, float quality, int serial, const std::string& title);

}  // namespace sfx
