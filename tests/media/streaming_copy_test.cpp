// StreamingCopy gives memcpy's bytes whatever the alignment and the size,
// and touches nothing outside the destination range.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "media/streaming_copy.h"

TEST(StreamingCopy, CopiesEveryByteAtAnyAlignmentAndSize) {
  // Sizes straddle the 16- and 64-byte boundaries and reach a full 640 by 480 RGB picture;
  // together with the destination and source offsets, every mix of alignments is tried.
  const std::vector<size_t> sizes = {0, 1, 15, 16, 17, 63, 64, 65, 127, 200, 4099, 640 * 480 * 3};
  std::vector<uint8_t> source(640 * 480 * 3 + 64);
  for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint8_t>(i * 31 + i / 251);
  for (size_t size : sizes) {
    for (size_t destinationOffset : {0, 1, 7, 15, 16}) {
      for (size_t sourceOffset : {0, 3, 16}) {
        SCOPED_TRACE(std::to_string(size) + " bytes, at " + std::to_string(destinationOffset) + " from " +
                     std::to_string(sourceOffset));
        // The destination has 64 spare bytes of 0xEE, and expected is built the same way with
        // std::copy_n. A byte written outside the range, or a wrong byte inside it, makes the
        // vectors differ.
        std::vector<uint8_t> destination(size + 64, 0xEE);
        StreamingCopy(destination.data() + destinationOffset, source.data() + sourceOffset, size);
        std::vector<uint8_t> expected(size + 64, 0xEE);
        std::copy_n(source.begin() + static_cast<std::ptrdiff_t>(sourceOffset), size,
                    expected.begin() + static_cast<std::ptrdiff_t>(destinationOffset));
        ASSERT_TRUE(destination == expected);
      }
    }
  }
}
