// The join's arithmetic without movies: the output a list of clips gives,
// how each clip is written, the frames each input frame becomes in the drop
// and repeat modes, the silence of a clip without sound, and how frames of
// another size are fitted into the output picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "drovi/editing/clip_read_statistics.h"
#include "drovi/editing/dib_picture.h"
#include "drovi/editing/frame_placement.h"
#include "drovi/editing/join_plan.h"

namespace {

JoinClipFacts Clip(int width, int height, int blocks, int frames, uint32_t period, uint32_t rate) {
  JoinClipFacts facts;
  facts.width = width;
  facts.height = height;
  facts.statistics.soundBlocks = blocks;
  facts.statistics.frames = frames;
  facts.statistics.framePeriodUs = period;
  facts.statistics.framesPerSecond = IntegerFramesPerSecond(period);
  facts.statistics.framesPerBlock = FramesPerSoundBlock(rate);
  facts.statistics.streamRate = rate;
  facts.statistics.chunksToRead = blocks + frames;
  return facts;
}

// Output frames per sound block: each block's input frames through the pacer.
std::vector<int> PacedBlocks(float output, float clip, const std::vector<int>& inputPerBlock) {
  CFramePacer pacer(output, clip);
  std::vector<int> written;
  for (const int frames : inputPerBlock) {
    pacer.OnSoundChunk();
    int sum = 0;
    for (int i = 0; i < frames; ++i) sum += pacer.OnVideoChunk();
    written.push_back(sum);
  }
  return written;
}

// A picture whose every pixel tells where it came from: blue = column, green
// = row from the top, red = 7.
std::vector<uint8_t> CodedPicture(int width, int height) {
  std::vector<uint8_t> bytes(DibPictureBytes(width, height), 0xEE);
  const DibPicture picture = ViewDibPicture(std::span<uint8_t>(bytes), width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = picture.Row(y) + 3 * x;
      p[0] = static_cast<uint8_t>(x);
      p[1] = static_cast<uint8_t>(y);
      p[2] = 7;
    }
  return bytes;
}

}  // namespace

TEST(JoinPlan, OutputOfAList) {
  // The most sound blocks set the timing (the first of equals); the size is
  // the largest of each side.
  const std::vector<JoinClipFacts> clips = {Clip(160, 120, 8, 50, 40000, 25000), Clip(128, 144, 12, 90, 33367, 30000),
                                            Clip(176, 96, 12, 75, 40000, 25000)};
  const JoinPlan plan = PlanJoin(clips);
  EXPECT_EQ(plan.width, 176);
  EXPECT_EQ(plan.height, 144);
  EXPECT_EQ(plan.settingClip, 1u);
  EXPECT_EQ(plan.microSecPerFrame, 33367u);
  // The setting clip's own rate and frames per block, not 10^9 / period
  // (29969) and F / 4 (7.25): a clip like it is copied.
  EXPECT_EQ(plan.rate, 30000u);
  EXPECT_EQ(plan.framesPerSecond, 29);
  EXPECT_FLOAT_EQ(plan.framesPerBlock, 7.5f);
  EXPECT_EQ(plan.totalChunks, 8 + 50 + 12 + 90 + 12 + 75);
  EXPECT_TRUE(plan.ratesDiffer);
  EXPECT_EQ(ChooseClipMode(clips[1], plan), EClipMode::kRepeat) << "not the output size";

  const std::vector<JoinClipFacts> same = {Clip(160, 120, 4, 25, 40000, 25000), Clip(160, 120, 4, 25, 40000, 25000)};
  EXPECT_FALSE(PlanJoin(same).ratesDiffer);
  EXPECT_EQ(PlanJoin(same).settingClip, 0u);
  EXPECT_EQ(PlanJoin({}).width, 0);
}

TEST(JoinPlan, ModeOfEachClip) {
  const JoinPlan plan = PlanJoin(std::vector<JoinClipFacts>{Clip(160, 120, 8, 50, 40000, 25000)});
  struct Case {
    const char* name;
    JoinClipFacts clip;
    EClipMode mode;
  };
  const Case cases[] = {
      {"same rate and size", Clip(160, 120, 4, 25, 40000, 25000), EClipMode::kCopy},
      {"29.97 against 25: more frames", Clip(160, 120, 4, 30, 33367, 29970), EClipMode::kDrop},
      {"25.04 compares equal to a tenth", Clip(160, 120, 4, 25, 39936, 25040), EClipMode::kCopy},
      {"same rate, smaller", Clip(128, 96, 4, 25, 40000, 25000), EClipMode::kRepeat},
      {"fewer frames", Clip(160, 120, 4, 20, 50000, 20000), EClipMode::kRepeat},
      {"30 a second", Clip(160, 120, 4, 30, 33367, 30000), EClipMode::kDrop},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ChooseClipMode(c.clip, plan), c.mode);
  }
}

TEST(JoinPlan, FramesWrittenPerSoundBlock) {
  struct Case {
    const char* name;
    float output;
    float clip;
    std::vector<int> inputPerBlock;
    std::vector<int> written;
  };
  const Case cases[] = {
      // Drop: the budget carries the fraction, 6 or 7 frames a block.
      {"B 6.25, c 7.5", 6.25f, 7.5f, {7, 8, 7, 8, 7, 8, 7, 8}, {6, 6, 6, 7, 6, 6, 6, 7}},
      // Repeat: 7 or 8 frames a block on average (30 over four blocks).
      {"B 7.5, c 6.25", 7.5f, 6.25f, {6, 6, 6, 7, 6, 6, 6, 7}, {7, 7, 7, 9, 7, 7, 7, 9}},
      {"equal rates", 6.25f, 6.25f, {6, 6, 6, 7}, {6, 6, 6, 7}},
      {"B 5, c 7.5", 5.0f, 7.5f, {7, 8, 7, 8}, {5, 5, 5, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PacedBlocks(c.output, c.clip, c.inputPerBlock), c.written);
  }
}

TEST(JoinPlan, RepeatStartsWithOneCopyOfTheFirstFrame) {
  // The pacing takes the rates exactly; the clips' rate x 0.00025f is a
  // little over 7.5 and 6.25, and its ratio a little under 1.2.
  EXPECT_EQ(PacingFramesPerBlock(30000), 7.5f);
  EXPECT_EQ(PacingFramesPerBlock(25000), 6.25f);
  EXPECT_LT(FramesPerSoundBlock(30000) / FramesPerSoundBlock(25000), 1.2f);
  // r = a = 1.2: copies 1, 1, 1, 1, 2, and so on, over a minute of frames.
  CFramePacer pacer(PacingFramesPerBlock(30000), PacingFramesPerBlock(25000));
  std::vector<int> copies;
  for (int i = 0; i < 1500; ++i) copies.push_back(pacer.OnVideoChunk());
  for (size_t i = 0; i < copies.size(); ++i) ASSERT_EQ(copies[i], i % 5 == 4 ? 2 : 1) << "frame " << i;
  EXPECT_EQ(std::accumulate(copies.begin(), copies.end(), 0), 1800);
}

TEST(JoinPlan, SilenceAheadOfTheFramesOfAClipWithoutSound) {
  struct Case {
    float framesPerBlock;
    int frames;
    std::vector<int> blocksAhead;  // ahead of each frame
  };
  const Case cases[] = {
      // Block 2 goes ahead of frame round(12.5) = 13.
      {6.25f, 14, {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1}},
      {7.5f, 16, {1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1}},
      {0.5f, 3, {1, 2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.framesPerBlock);
    CSilenceForFrames silence(c.framesPerBlock);
    std::vector<int> blocks;
    for (int i = 0; i < c.frames; ++i) blocks.push_back(silence.BeforeFrame());
    EXPECT_EQ(blocks, c.blocksAhead);
  }
}

TEST(FramePlacement, CentredCroppedOrCopied) {
  struct Case {
    const char* name;
    int frameWidth, frameHeight;
    int outputWidth, outputHeight;
  };
  const Case cases[] = {
      {"same size", 160, 120, 160, 120},
      {"smaller: centred on black", 128, 96, 160, 120},
      {"odd difference: halved toward zero", 150, 113, 160, 120},
      {"larger: cropped centred", 162, 122, 160, 120},
      {"wider and lower", 200, 60, 160, 120},
      {"rows with padding", 158, 118, 162, 122},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> source = CodedPicture(c.frameWidth, c.frameHeight);
    // One byte more than the picture: nothing may be written there.
    std::vector<uint8_t> output(DibPictureBytes(c.outputWidth, c.outputHeight) + 1, 0x55);
    const DibPicture out = ViewDibPicture(std::span<uint8_t>(output), c.outputWidth, c.outputHeight);
    PlaceFrame(out, ViewDibPicture(std::span<const uint8_t>(source), c.frameWidth, c.frameHeight));
    EXPECT_EQ(output.back(), 0x55);
    const int top = (c.outputHeight - c.frameHeight) / 2;
    const int left = (c.outputWidth - c.frameWidth) / 2;
    for (int y = 0; y < c.outputHeight; ++y)
      for (int x = 0; x < c.outputWidth; ++x) {
        const uint8_t* p = out.Row(y) + 3 * x;
        const int sx = x - left;
        const int sy = y - top;
        if (sx < 0 || sy < 0 || sx >= c.frameWidth || sy >= c.frameHeight) {
          ASSERT_EQ(p[0] + p[1] + p[2], 0) << "not black at " << x << "," << y;
        } else {
          ASSERT_EQ(p[0], static_cast<uint8_t>(sx)) << x << "," << y;
          ASSERT_EQ(p[1], static_cast<uint8_t>(sy)) << x << "," << y;
          ASSERT_EQ(p[2], 7) << x << "," << y;
        }
      }
  }
}

TEST(FramePlacement, ScaledByNearestNeighbour) {
  const std::vector<uint8_t> source = CodedPicture(160, 120);
  std::vector<uint8_t> output(DibPictureBytes(52, 40));
  const DibPicture out = ViewDibPicture(std::span<uint8_t>(output), 52, 40);
  ScaleFrame(out, ViewDibPicture(std::span<const uint8_t>(source), 160, 120));
  // Single-precision running sums of 160 / 52 and 120 / 40, truncated.
  float column = 0;
  for (int x = 0; x < 52; ++x, column += 160.0f / 52.0f) EXPECT_EQ(out.Row(0)[3 * x], static_cast<int>(column));
  for (int y = 0; y < 40; ++y) EXPECT_EQ(out.Row(y)[1], 3 * y);
  // Up as well as down.
  std::vector<uint8_t> large(DibPictureBytes(400, 300));
  const DibPicture big = ViewDibPicture(std::span<uint8_t>(large), 400, 300);
  ScaleFrame(big, ViewDibPicture(std::span<const uint8_t>(source), 160, 120));
  EXPECT_EQ(big.Row(299)[3 * 399], 159);
  EXPECT_EQ(big.Row(299)[3 * 399 + 1], 119);
}
