/*
 * Checks that the output reports no queued bytes while closed, adds up two queued chunks while
 * paused (2 × 48000), and reports none again after Clear.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl_audio_output.h"

TEST(SdlAudioQueuedBytesTest, CountsQueuedSoundUntilCleared) {
  CSdlAudioOutput output;
  EXPECT_EQ(output.QueuedBytes(), 0u);  // closed
  ASSERT_TRUE(output.Open(48000, 2)) << output.LastError();
  const std::vector<std::uint8_t> chunk(48000, 0);
  output.Queue(chunk.data(), chunk.size());  // paused: nothing is played
  output.Queue(chunk.data(), chunk.size());
  EXPECT_EQ(output.QueuedBytes(), 96000u);
  output.Clear();
  EXPECT_EQ(output.QueuedBytes(), 0u);
}
