#pragma once
// The header of a picture block file (PBL): picture count N, width W and
// height H, int32 little-endian, then N pictures of W × H × 3 bytes in the
// frame form (bottom-up BGR rows, no padding); picture i at
// 12 + i × W × H × 3.
#include <cstdint>
#include <optional>

struct PblHeader {
  static constexpr std::uint64_t kBytes = 12;

  std::int32_t frames = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;

  std::uint64_t FrameBytes() const;
  std::uint64_t FrameOffset(std::int32_t frame) const { return kBytes + FrameBytes() * static_cast<std::uint64_t>(frame); }
};

// The header of the first 12 bytes of a file of fileLength bytes, or nothing
// when the file is refused: N < 0, W or H not positive, a picture too large
// to hold (over 512 MB), or pictures that run past the end of the file.
std::optional<PblHeader> ParsePblHeader(const std::uint8_t* bytes, std::uint64_t fileLength);
