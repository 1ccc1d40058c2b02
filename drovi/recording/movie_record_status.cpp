/*
 * Turns the composer's counters into the status panel's texts: the frame count as eight
 * zero-padded digits, and each block count as minutes, seconds and hundredths at four blocks a
 * second.
 */
#include "drovi/recording/movie_record_status.h"

#include <cstdio>

std::string BlockClockText(std::int64_t blocks) {
  if (blocks < 0) blocks = 0;
  char text[48];
  // For 250 blocks this gives 250 / 4 / 60 = 1 minute, 62 % 60 = 2 seconds and 250 % 4 × 25 = 50
  // hundredths, so the text is "01:02:50".
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(blocks / 4 / 60),
                static_cast<long long>(blocks / 4 % 60), static_cast<long long>(blocks % 4 * 25));
  return text;
}

std::vector<MovieStatusText> MovieStatusTexts(const MovieStatusCounters& counters) {
  char frames[32];
  std::snprintf(frames, sizeof frames, "%08lld", static_cast<long long>(counters.framesCompressed));
  const std::string written = BlockClockText(counters.blocksWritten);
  return {{80, 287, frames},
          {85, 311, BlockClockText(counters.soundBlocks)},
          {85, 334, BlockClockText(counters.musicBlocks)},
          {197, 324, written},
          {323, 324, written}};
}
