#pragma once
// A placement: one timeline object in one time slot, with what the stage
// needs to draw it in that frame. The slots own their placements; an object
// only reads the fields that ask it for a picture or a sound level.
#include <cstdint>

class CTimelineObject;

inline constexpr std::int32_t kRasterSrcCopy = 0x00CC0020;

struct CActionNode {
  CTimelineObject* object = nullptr;
  // For a movie: the index of its video frame shown in this slot (the
  // frame's key is that entry's offset); −1 for other kinds.
  std::int32_t movieFrame = -1;
  // For a movie: the key of that frame as the document file keeps it. A
  // movie that did not open keeps the keys it was read with (movieFrame −1),
  // so saving writes them back unchanged.
  std::uint32_t frameKey = 0;
  std::int32_t rasterOperation = kRasterSrcCopy;
  std::int32_t x = 0;
  std::int32_t y = 0;
  // A picture block's frame (from 0); an audio object's quarter-second block.
  std::int32_t frameIndex = 0;
  std::int32_t moveState = 0;  // 0 none, 1 first slot of a move, 2 a later slot
  std::int32_t marker = 0;     // 1 on a move's slots, 100 where a volume change starts
  std::int32_t volume = 16;    // 0 silent .. 16 unchanged
  std::int32_t hidden = 0;
  std::int32_t blackAndWhite = 0;
  std::int32_t transparent = 0;
};
