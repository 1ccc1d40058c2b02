#pragma once
// What an MPEG-4 part 2 video chunk (XviD) says about its first picture.
#include <cstdint>
#include <optional>
#include <span>

// The coding type of the first picture (VOP) in the chunk: true for an
// intra-coded picture, false for a predicted one, nothing when the chunk
// holds no picture start code (00 00 01 B6).
std::optional<bool> Mpeg4FirstPictureIsIntra(std::span<const uint8_t> chunk);
