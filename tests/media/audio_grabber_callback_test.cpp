/*
 * Checks how CAudioGrabberCallback routes grabbed PCM. SetMode picks the composer's music, the
 * lecture engine's music or the engine's movie sound, and SetDrop discards everything. Bytes fed
 * through BufferCB gather into kPcmBlockBytes blocks, each stamped with the time of the buffer
 * that completed it.
 */
#include "media/audio_grabber_callback.h"

#include <gtest/gtest.h>

#include "media/pcm_block.h"
#include "tests/support/pcm_signal.h"
#include "tests/support/recording_consumers.h"

namespace {

TEST(AudioGrabberCallbackTest, ModeChoosesTheTargetAndDropIgnoresEverything) {
  const struct {
    const char* name;
    int mode;
    bool engine;
    bool drop;
    // The number of blocks each target should receive from the two full-block buffers fed below.
    std::size_t composerMusic, engineMusic, engineMovieSound;
  } cases[] = {
      {"default mode: composer music", -1, true, false, 2, 0, 0},
      {"mode 1: lecture music", 1, true, false, 0, 2, 0},
      {"mode 2: lecture movie sound", 2, true, false, 0, 0, 2},
      {"mode 1 without an engine", 1, false, false, 0, 0, 0},
      {"mode 2 without an engine", 2, false, false, 0, 0, 0},
      {"dropping", 0, true, true, 0, 0, 0},
  };
  const std::vector<std::uint8_t> bytes(kPcmBlockBytes, 3);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CAudioGrabberCallback callback;
    CRecordingComposer composer;
    CRecordingLectureEngine engine;
    ASSERT_TRUE(callback.SetFormat(PcmFormat(48000, 2)));
    callback.SetComposer(&composer);
    if (c.engine) callback.SetLectureEngine(&engine);
    // A negative mode leaves SetMode uncalled, so the first row checks the default target; modes 1
    // and 2 without an engine deliver to no one, not even the composer.
    if (c.mode >= 0) callback.SetMode(c.mode);
    callback.SetDrop(c.drop);
    callback.BufferCB(0.0, bytes.data(), bytes.size());
    callback.BufferCB(0.25, bytes.data(), bytes.size());
    EXPECT_EQ(composer.music.Count(), c.composerMusic);
    EXPECT_EQ(engine.music.Count(), c.engineMusic);
    EXPECT_EQ(engine.movieSound.Count(), c.engineMovieSound);
  }
}

TEST(AudioGrabberCallbackTest, BlocksCarryTheTimeOfTheBufferThatCompletedThem) {
  CAudioGrabberCallback callback;
  CRecordingComposer composer(true);
  ASSERT_TRUE(callback.SetFormat(PcmFormat(48000, 2)));
  callback.SetComposer(&composer);
  const std::vector<std::uint8_t> third(kPcmBlockBytes / 3, 5);
  double time = 1.0;
  // Seven thirds make two blocks and a leftover third: block 0 completes on the third buffer, at
  // 1.0 + 2 × 0.0833334 = 1.1666668 s, and block 1 on the sixth, at 1.416667 s, truncated to 1166
  // and 1416 ms.
  for (int i = 0; i < 7; ++i, time += 0.0833334) callback.BufferCB(time, third.data(), third.size());
  const auto blocks = composer.music.Units();
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0].timeMs, 1166u);  // the third buffer, at 1.1666668 s
  EXPECT_EQ(blocks[1].timeMs, 1416u);
  EXPECT_EQ(blocks[0].bytes, std::vector<std::uint8_t>(kPcmBlockBytes, 5));
  EXPECT_TRUE(callback.HasFirstBuffer());
}

}  // namespace
