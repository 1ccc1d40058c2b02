// What a transition writes, counted through the writer: frames, silent
// blocks and their order, the fade and dissolve bytes, the names, and the
// input it refuses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "drovi/editing/dib_picture.h"
#include "drovi/editing/transition_names.h"
#include "drovi/editing/transition_schedule.h"
#include "drovi/editing/transition_writer.h"
#include "tests/support/recording_transition_sink.h"

namespace {

struct Pictures {
  std::vector<uint8_t> previous;
  std::vector<uint8_t> next;
};

Pictures Filled(int width, int height, uint8_t previous, uint8_t next) {
  // Every byte, row padding included, holds the one value, so any byte of an output frame shows
  // the blend.
  const size_t bytes = DibPictureBytes(width, height);
  return {std::vector<uint8_t>(bytes, previous), std::vector<uint8_t>(bytes, next)};
}

TransitionRequest Request(uint32_t id, int width, int height, uint32_t period, uint32_t length,
                          const Pictures& pictures) {
  TransitionRequest request;
  request.id = id;
  request.width = width;
  request.height = height;
  request.microSecPerFrame = period;
  request.lengthSeconds = length;
  request.previous = pictures.previous;
  request.next = pictures.next;
  return request;
}

}  // namespace

TEST(TransitionSchedule, CountsOfEveryKind) {
  struct Case {
    const char* name;
    uint32_t id;
    int width;
    int height;
    uint32_t period;
    uint32_t length;
    TransitionCounts expected;  // sweep (fade: darkening), padding (fade: brightening), blocks
  };
  // Frames are sweep plus padding. For example "ten seconds" has 213 + 37 = 250 frames, 10 s at
  // 25, with 40 blocks, and the 29.97 fade yields 30 frames and 4 blocks even though its length is
  // 3.
  const Case cases[] = {
      {"push, 12.8 steps a frame", 9, 320, 240, 40000, 1, {24, 1, 4}},
      {"push at 29.97 frames a second", 9, 320, 240, 33367, 1, {29, 1, 4}},
      {"fewer positions than frames", 8, 160, 120, 40000, 4, {60, 40, 16}},
      {"zoom", 17, 640, 480, 40000, 1, {23, 2, 4}},
      {"fold", 3, 640, 480, 40000, 1, {24, 1, 4}},
      {"ten seconds", 9, 640, 480, 40000, 10, {213, 37, 40}},
      {"odd size", 5, 33, 25, 40000, 1, {24, 1, 4}},
      {"fade at 25", 1, 320, 240, 40000, 1, {12, 13, 4}},
      {"fade at 29.97, length not used", 1, 320, 240, 33367, 3, {15, 15, 4}},
      {"dissolve at 25", 2, 320, 240, 40000, 1, {25, 0, 4}},
      {"dissolve at 29.97", 2, 320, 240, 33367, 1, {30, 0, 4}},
      {"none", 0, 320, 240, 40000, 1, {0, 0, 0}},
      {"unknown id", 19, 320, 240, 40000, 1, {0, 0, 0}},
      {"no length", 9, 320, 240, 40000, 0, {0, 0, 0}},
      {"nothing to sweep pads with N", 3, 1, 8, 40000, 1, {0, 25, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The counts are predicted without writing, then checked against what the writer actually
    // sends to the recording sink.
    EXPECT_EQ(CountTransition(c.id, c.width, c.height, c.period, c.length), c.expected);
    const Pictures pictures = Filled(c.width, c.height, 10, 20);
    CRecordingTransitionSink sink;
    ASSERT_TRUE(WriteTransition(Request(c.id, c.width, c.height, c.period, c.length, pictures), sink));
    EXPECT_EQ(sink.Frames(), c.expected.Frames());
    EXPECT_EQ(sink.Blocks(), c.expected.silentBlocks);
    if (sink.Frames() > 0) {
      EXPECT_EQ(sink.FrameSize(), DibPictureBytes(c.width, c.height));
    }
    // Picture and sound stay together: the frames last as long as the
    // silence, to half a frame.
    const long long pictureUs = static_cast<long long>(sink.Frames()) * c.period;
    const long long soundUs = static_cast<long long>(sink.Blocks()) * 250000;
    // For the push at 29.97, 30 x 33367 = 1,001,010 µs of picture against 4 x 250,000 µs of sound
    // is 1,010 apart, and twice that is within one 33,367 µs frame.
    EXPECT_LE(2 * std::llabs(pictureUs - soundUs), static_cast<long long>(c.period));
  }
}

TEST(TransitionSchedule, SilenceGoesAheadOfItsQuarterSecondOfFrames) {
  struct Case {
    const char* name;
    uint32_t id;
    uint32_t period;
    uint32_t length;
    std::vector<int> framesPerBlock;
  };
  const Case cases[] = {
      {"push at 25", 9, 40000, 1, {6, 6, 6, 7}},
      {"fade at 25", 1, 40000, 1, {6, 6, 6, 7}},
      {"dissolve at 29.97: the budget leaves one for the last block", 2, 33367, 1, {7, 7, 8, 8}},
      {"push over two seconds", 10, 40000, 2, {6, 6, 6, 7, 6, 6, 6, 7}},
      {"fade at 8 frames a second", 1, 125000, 1, {2, 2, 2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Pictures pictures = Filled(64, 48, 10, 20);
    CRecordingTransitionSink sink;
    ASSERT_TRUE(WriteTransition(Request(c.id, 64, 48, c.period, c.length, pictures), sink));
    // A silent block comes before any frame, and each list gives the frames written after each
    // block. 6+6+6+7 is the 25 frames of a second at 25, and 7+7+8+8 is the 30 at 29.97.
    EXPECT_EQ(sink.Pattern().front(), 'a');
    EXPECT_EQ(sink.FramesPerBlock(), c.framesPerBlock);
  }
}

TEST(TransitionSchedule, FadeAndDissolveBytes) {
  struct Case {
    const char* name;
    uint32_t id;
    uint8_t previous;
    uint8_t next;
    size_t frame;
    uint8_t expected;
  };
  // Fade frame f darkens by (14-f)/15 for f from 0 to 11, giving 255 to 238 at frame 0 and 51 at
  // frame 11. It then brightens by (f-12)/15 from frame 12, giving 0 there and 204 at frame 24.
  // For the dissolve, taking the weights out of 255, (8x100 + 246x200)/255 truncates to 196.
  const Case cases[] = {
      {"fade starts at 14/15 of P", 1, 255, 0, 0, 238},
      {"fade truncates", 1, 1, 0, 0, 0},
      {"fade's last dark frame", 1, 255, 0, 11, 51},
      {"brightening starts black", 1, 0, 255, 12, 0},
      {"brightening ends at 12/15 of N", 1, 0, 255, 24, 204},
      {"dissolve: 8 of N and 246 of P", 2, 255, 255, 0, 254},
      {"dissolve of two values", 2, 200, 100, 0, 196},
      {"dissolve's last frame keeps 5/30 of P", 2, 200, 100, 24, 116},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Pictures pictures = Filled(20, 10, c.previous, c.next);
    // The true argument makes the sink keep a copy of each frame for the byte checks.
    CRecordingTransitionSink sink(true);
    ASSERT_TRUE(WriteTransition(Request(c.id, 20, 10, 40000, 1, pictures), sink));
    ASSERT_LT(c.frame, sink.KeptFrames().size());
    const std::vector<uint8_t>& frame = sink.KeptFrames()[c.frame];
    // Checking both the first and the last byte covers the first pixel and the final padding byte.
    EXPECT_EQ(frame.front(), c.expected);
    EXPECT_EQ(frame.back(), c.expected);
  }
}

TEST(TransitionSchedule, RefusedInputWritesNothing) {
  const Pictures pictures = Filled(32, 24, 1, 2);
  const Pictures small = Filled(32, 23, 1, 2);
  struct Case {
    const char* name;
    TransitionRequest request;
  };
  const Case cases[] = {
      {"period 0", Request(9, 32, 24, 0, 1, pictures)},
      {"width 0", Request(9, 0, 24, 40000, 1, pictures)},
      {"negative height", Request(9, 32, -24, 40000, 1, pictures)},
      {"pictures too small", Request(9, 32, 24, 40000, 1, small)},
      {"fade with pictures too small", Request(1, 32, 24, 40000, 1, small)},
      {"length over an hour", Request(9, 32, 24, 40000, kMaxTransitionSeconds + 1, pictures)},
      {"huge width", Request(9, kMaxTransitionSide + 1, 1, 40000, 1, pictures)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CRecordingTransitionSink sink;
    EXPECT_FALSE(WriteTransition(c.request, sink));
    EXPECT_EQ(sink.Pattern(), "");
  }
}

TEST(TransitionSchedule, AFailingSinkStopsTheTransition) {
  const Pictures pictures = Filled(32, 24, 1, 2);
  for (const uint32_t id : {1u, 2u, 3u, 9u, 17u}) {
    SCOPED_TRACE(id);
    for (const size_t calls : {0u, 1u, 5u, 28u}) {
      CRecordingTransitionSink sink;
      // Once calls writes have succeeded, the next one fails. The pattern then holds exactly calls
      // entries, so the writer stops at the first refusal. With 28, a one-second transition at 25
      // fails on its last write, since 25 frames and 4 blocks make 29 writes.
      sink.FailAfter(calls);
      EXPECT_FALSE(WriteTransition(Request(id, 32, 24, 40000, 1, pictures), sink));
      EXPECT_EQ(sink.Pattern().size(), calls);
    }
  }
}

TEST(TransitionSchedule, DisplayNames) {
  const std::vector<std::string> names = {
      "전환효과 없음",      "어두웠다 밝아짐",     "겹쳐져서 나타남",     "사각전환 좌 -> 우",
      "사각전환 우 -> 좌",  "사각전환 상 -> 하",   "사각전환 하 -> 상",   "중앙에서 수평 펴지기",
      "중앙에서 수직 펴지기", "좌측에서 밀고 오기",  "우측에서 밀고 오기",  "엇갈려 밀기 좌/우",
      "엇갈려 밀기 우/좌",  "위에서 밀고 오기",    "아래에서 밀고 오기",  "엇갈려 밀기 상/하",
      "엇갈려 밀기 하/상",  "중앙에서 확대",       "중앙으로 축소"};
  // Ids 0 to 18 each have a name; 19, one past the last, gives an empty string.
  for (uint32_t id = 0; id < names.size(); ++id) EXPECT_EQ(TransitionDisplayName(id), names[id]) << id;
  EXPECT_STREQ(TransitionDisplayName(19), "");
}
