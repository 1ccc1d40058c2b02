#pragma once
// How many video records follow each sound record of a web movie: with
// r = frames ÷ sound chunks in single precision and an accumulator starting
// at r, each sound chunk is followed by trunc(acc) frames (fewer when the
// frames run out) and acc becomes acc − n + r. Frames not placed after the
// last sound chunk go last, which is every frame when there is no sound.
#include <cstdint>
#include <vector>

struct QmvInterleave {
  std::vector<std::uint32_t> framesAfterSound;  // one count per sound chunk
  std::uint32_t trailingFrames = 0;
};

QmvInterleave PlanQmvInterleave(std::uint32_t videoFrames, std::uint32_t soundChunks);
