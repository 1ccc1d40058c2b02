#include "media/mpeg4_picture.h"

std::optional<bool> Mpeg4FirstPictureIsIntra(std::span<const uint8_t> chunk) {
  // The two bits after the start code are vop_coding_type: 00 intra,
  // 01 predicted, 10 bidirectional, 11 sprite.
  for (size_t i = 0; i + 4 < chunk.size(); ++i) {
    if (chunk[i] == 0 && chunk[i + 1] == 0 && chunk[i + 2] == 1 && chunk[i + 3] == 0xB6) {
      return (chunk[i + 4] >> 6) == 0;
    }
  }
  return std::nullopt;
}
