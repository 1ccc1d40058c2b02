// The slot composition on small position-coded pictures, pixel by pixel.
#include "drovitong/compose/stage_composition.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "drovitong/compose/raster_operation.h"
#include "tests/drovitong/stage_painted_object.h"

namespace {

// Eight by six keeps the stage small enough that tests can check every one of its 48 pixels.
constexpr int kStageWidth = 8;
constexpr int kStageHeight = 6;
// The composer clears the stage to this before drawing, so it means "nothing drawn here", unlike
// the 0xEE the buffer starts with.
constexpr Pixel kBlack = {0, 0, 0};

struct Stage {
  // Any pixel the composer leaves unwritten keeps 0xEE and fails against kBlack, so the fill also
  // proves that composition writes the whole stage.
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(kStageWidth * kStageHeight * 3, 0xEE);
  CStageComposer composer;
  // The buffer is exactly 8 × 6 × 3 = 144 bytes, which SetStage must accept; a refused stage draws
  // nothing, as the too-small test shows, and every later check would fail.
  Stage() { EXPECT_TRUE(composer.SetStage(pixels, kStageWidth, kStageHeight)); }
  // The pixel at column x, row y from the top; the buffer keeps the bottom row first.
  Pixel At(int x, int y) const {
    // At(0, 0) reads offset (5 × 8 + 0) × 3 = 120, the first pixel of the last buffer row.
    const auto at = (static_cast<std::size_t>(kStageHeight - 1 - y) * kStageWidth + x) * 3;
    return {pixels[at], pixels[at + 1], pixels[at + 2]};
  }
};

// Returns the slot's own node so a test can set hidden, transparent, grey or raster flags on it
// before composing.
CActionNode& Place(CTimeSlot& slot, CTimelineObject& object, int x, int y) {
  CActionNode& node = slot.AddPlacement(x, y, 0, &object);
  return node;
}

// Expects the picture's pixels at (x, y) for the part on the stage and
// black everywhere else.
void ExpectOnlyPictureAt(const Stage& stage, int id, int x, int y, int width = 4, int height = 3) {
  // Walks all 48 stage pixels, so a pixel drawn in the wrong place fails as surely as one missing.
  for (int sy = 0; sy < kStageHeight; ++sy)
    for (int sx = 0; sx < kStageWidth; ++sx) {
      // Wide arithmetic because the clip test places a picture at ±2147483647, where sx − x would
      // overflow int.
      const long long px = static_cast<long long>(sx) - x, py = static_cast<long long>(sy) - y;
      const bool inside = px >= 0 && py >= 0 && px < width && py < height;
      EXPECT_EQ(stage.At(sx, sy), inside ? Coded(id, static_cast<int>(px), static_cast<int>(py)) : kBlack) << "stage (" << sx << ", " << sy << ")";
    }
}

// An empty slot still clears the stage, so none of the 0xEE fill survives.
TEST(StageComposition, AnEmptySlotIsBlack) {
  Stage stage;
  CTimeSlot slot(1);
  stage.composer.ComposeSlot(slot);
  for (int y = 0; y < kStageHeight; ++y)
    for (int x = 0; x < kStageWidth; ++x) EXPECT_EQ(stage.At(x, y), kBlack);
}

TEST(StageComposition, PicturesLandTopLeftOverBottomUpRows) {
  Stage stage;
  auto picture = CodedPicture(1);
  CTimeSlot slot(1);
  // With the picture at (3, 2), stage (3, 2) gets Coded(1, 0, 0) and stage (6, 4) gets Coded(1, 3,
  // 2).
  Place(slot, *picture, 3, 2);
  stage.composer.ComposeSlot(slot);
  ExpectOnlyPictureAt(stage, 1, 3, 2);
  // The picture's top row is the last row of its buffer and lands on stage
  // row 2 from the top, that is buffer row 6 − 1 − 2 = 3.
  const std::size_t bufferRow3Column3 = (3 * kStageWidth + 3) * 3;
  // The green byte of Coded(1, 0, 0) is 16 × 0 + 0 + 1 = 1, at buffer offset (3 × 8 + 3) × 3 + 1 =
  // 82.
  EXPECT_EQ(stage.pixels[bufferRow3Column3 + 1], Coded(1, 0, 0)[1]);
}

// Low covers columns 0–3 and rows 0–2, high covers columns 2–5 and rows 1–3; where they overlap,
// the higher layer must win.
TEST(StageComposition, HigherLayersDrawOverLowerOnes) {
  Stage stage;
  auto low = CodedPicture(1), high = CodedPicture(2);
  low->SetLayer(1);
  high->SetLayer(2);
  CTimeSlot slot(1);
  Place(slot, *high, 2, 1);  // added first, drawn last by its layer
  Place(slot, *low, 0, 0);
  stage.composer.ComposeSlot(slot);
  EXPECT_EQ(stage.At(0, 0), Coded(1, 0, 0));
  EXPECT_EQ(stage.At(1, 1), Coded(1, 1, 1));
  // (2, 1) lies in both pictures and shows high's own (0, 0), not low's (2, 1).
  EXPECT_EQ(stage.At(2, 1), Coded(2, 0, 0));
  EXPECT_EQ(stage.At(3, 2), Coded(2, 1, 1));
  EXPECT_EQ(stage.At(5, 3), Coded(2, 3, 2));
}

// Neither placement may paint a pixel, yet the composition still hands each object the volume set
// on its node.
TEST(StageComposition, HiddenAndAudioPlacementsDrawNothingButTakeTheirVolume) {
  Stage stage;
  auto hidden = CodedPicture(1);
  CTimelineObject audio(kTimelineAudio);
  CTimeSlot slot(1);
  CActionNode& hiddenNode = Place(slot, *hidden, 0, 0);
  hiddenNode.hidden = 1;
  hiddenNode.volume = 5;
  Place(slot, audio, 0, 0).volume = 7;
  stage.composer.ComposeSlot(slot);
  for (int y = 0; y < kStageHeight; ++y)
    for (int x = 0; x < kStageWidth; ++x) EXPECT_EQ(stage.At(x, y), kBlack);
  EXPECT_EQ(hidden->Volume(), 5);
  EXPECT_EQ(audio.Volume(), 7);
  // Zero calls show the hidden picture is never even fetched through PictureFor.
  EXPECT_EQ(hidden->pictures, 0);
}

// Only exact (0, 0, 0) lets the stage show through; (0, 0, 1) and (1, 0, 0) are just as dark, but
// they are drawn.
TEST(StageComposition, TransparencyShowsTheStageThroughPureBlackOnly) {
  Stage stage;
  auto under = CodedPicture(1);
  auto over = SolidPicture({9, 9, 9});
  over->SetLayer(1);
  // Layers are set so that the transparent picture is drawn after the one it reveals.
  under->SetLayer(0);
  over->Set(0, 0, {0, 0, 0});
  over->Set(1, 0, {0, 0, 1});
  over->Set(2, 0, {1, 0, 0});
  CTimeSlot slot(1);
  Place(slot, *under, 0, 0);
  Place(slot, *over, 0, 0).transparent = 1;
  stage.composer.ComposeSlot(slot);
  EXPECT_EQ(stage.At(0, 0), Coded(1, 0, 0));
  EXPECT_EQ(stage.At(1, 0), (Pixel{0, 0, 1}));
  EXPECT_EQ(stage.At(2, 0), (Pixel{1, 0, 0}));
  EXPECT_EQ(stage.At(3, 0), (Pixel{9, 9, 9}));
  EXPECT_EQ(stage.At(0, 1), (Pixel{9, 9, 9}));
}

// Black is an ordinary colour unless the node's transparent flag is set.
TEST(StageComposition, WithoutTheTransparentFlagBlackCoversTheStage) {
  Stage stage;
  auto under = CodedPicture(1);
  auto over = SolidPicture({0, 0, 0});
  over->SetLayer(1);
  CTimeSlot slot(1);
  Place(slot, *under, 0, 0);
  Place(slot, *over, 0, 0);
  stage.composer.ComposeSlot(slot);
  EXPECT_EQ(stage.At(1, 1), kBlack);
}

TEST(StageComposition, TransparencyThenARasterOperationCombinesWithTheStage) {
  Stage stage;
  auto under = SolidPicture({0x0F, 0xF0, 0x3C});
  auto over = SolidPicture({0x33, 0x55, 0xFF});
  over->SetLayer(1);
  over->Set(0, 0, {0, 0, 0});
  CTimeSlot slot(1);
  Place(slot, *under, 0, 0);
  CActionNode& node = Place(slot, *over, 0, 0);
  node.transparent = 1;
  node.rasterOperation = kRasterSrcAnd;
  stage.composer.ComposeSlot(slot);
  // Black shows the stage, and the stage ANDed with itself stays.
  EXPECT_EQ(stage.At(0, 0), (Pixel{0x0F, 0xF0, 0x3C}));
  // Where the picture is not black, the AND gives 0x0F & 0x33 = 0x03, 0xF0 & 0x55 = 0x50 and 0x3C
  // & 0xFF = 0x3C.
  EXPECT_EQ(stage.At(1, 0), (Pixel{0x0F & 0x33, 0xF0 & 0x55, 0x3C}));
  // Off the picture the stage is black and nothing is combined there.
  EXPECT_EQ(stage.At(4, 0), kBlack);
}

// Covers each listed raster code against a single source and stage pair, with the expected bytes
// taken from RasterByte.
TEST(StageComposition, EveryRasterOperationCombinesPictureAndStage) {
  const Pixel s = {0x5A, 0x0F, 0x00}, d = {0xC3, 0x33, 0xFF};
  for (const std::int32_t code : {kRasterSrcCopy, kRasterDstInvert, kRasterSrcPaint, kRasterSrcErase, kRasterSrcAnd,
                                  kRasterPatInvert, kRasterNotSrcErase, kRasterNotSrcCopy, kRasterMergePaint}) {
    Stage stage;
    auto under = SolidPicture(d), over = SolidPicture(s);
    over->SetLayer(1);
    CTimeSlot slot(1);
    Place(slot, *under, 0, 0);
    // At (1, 1) the over picture covers stage (2, 1) together with under, while stage (0, 0) is
    // covered by under alone.
    Place(slot, *over, 1, 1).rasterOperation = code;
    stage.composer.ComposeSlot(slot);
    // Each channel is combined on its own, so one code gives three independent byte results.
    const Pixel expected = {RasterByte(code, s[0], d[0]), RasterByte(code, s[1], d[1]), RasterByte(code, s[2], d[2])};
    EXPECT_EQ(stage.At(2, 1), expected) << std::hex << code;
    // Outside the raster-combined picture, the stage must keep the plain copy of under.
    EXPECT_EQ(stage.At(0, 0), d) << std::hex << code;
  }
}

// The expected greys match the truncated mean of the three channels: (10 + 20 + 60) / 3 = 30, (30
// + 60 + 90) / 3 = 60, and (1 + 1 + 0) / 3 = 0.
TEST(StageComposition, GreyGoesIntoACopyAndLeavesTheObjectsPicture) {
  Stage stage;
  auto picture = SolidPicture({10, 20, 60});
  CTimeSlot slot(1);
  Place(slot, *picture, 0, 0).blackAndWhite = 1;
  stage.composer.ComposeSlot(slot);
  EXPECT_EQ(stage.At(0, 0), (Pixel{30, 30, 30}));
  // Grey is made on a copy; the object's picture still holds its colours after composing.
  EXPECT_EQ(picture->Get(0, 0), (Pixel{10, 20, 60}));
  // Cleared again, the next composition shows the colours.
  slot.Placements().front().blackAndWhite = 0;
  stage.composer.ComposeSlot(slot);
  EXPECT_EQ(stage.At(0, 0), (Pixel{10, 20, 60}));
}

// Grey runs before the transparency test; otherwise (1, 1, 0) would not count as black and would
// be drawn.
TEST(StageComposition, GreyThenTransparentKeepsPixelsThatGreyTurnsBlack) {
  // (1, 1, 0) greys to (0, 0, 0); transparency is judged on the grey copy.
  Stage stage;
  auto under = SolidPicture({50, 50, 50});
  auto over = SolidPicture({1, 1, 0});
  over->SetLayer(1);
  CTimeSlot slot(1);
  Place(slot, *under, 0, 0);
  CActionNode& node = Place(slot, *over, 0, 0);
  node.blackAndWhite = 1;
  node.transparent = 1;
  stage.composer.ComposeSlot(slot);
  EXPECT_EQ(stage.At(0, 0), (Pixel{50, 50, 50}));
}

struct ClipCase {
  const char* edge;
  int x, y;
};

TEST(StageComposition, PicturesAreClippedAtEveryEdge) {
  for (const ClipCase& c : {ClipCase{"left", -2, 1}, ClipCase{"top", 1, -2}, ClipCase{"right", 6, 1},
                            ClipCase{"bottom", 1, 4}, ClipCase{"top left corner", -3, -2},
                            ClipCase{"bottom right corner", 7, 5}, ClipCase{"wholly left", -4, 0},
                            ClipCase{"wholly below", 0, 6}, ClipCase{"far away", -2147483647, 2147483647}}) {
    SCOPED_TRACE(c.edge);
    Stage stage;
    auto picture = CodedPicture(3);
    CTimeSlot slot(1);
    Place(slot, *picture, c.x, c.y);
    stage.composer.ComposeSlot(slot);
    ExpectOnlyPictureAt(stage, 3, c.x, c.y);
  }
}

TEST(StageComposition, APictureLargerThanTheStageFillsItFromItsOffset) {
  Stage stage;
  // A 12 × 9 picture at (−1, −2) covers the whole 8 × 6 stage, so stage (0, 0) shows picture pixel
  // (1, 2).
  auto picture = CodedPicture(4, 12, 9);
  CTimeSlot slot(1);
  Place(slot, *picture, -1, -2);
  stage.composer.ComposeSlot(slot);
  ExpectOnlyPictureAt(stage, 4, -1, -2, 12, 9);
}

// The composer must clear to black even when the first picture seems to cover everything, because
// grey, transparency and raster codes still read the stage.
TEST(StageComposition, WhatTheStageHeldNeverShowsWhateverTheFirstPictureCovers) {
  struct Case {
    const char* what;
    int x, y, width, height;
    bool grey, transparent;
    std::int32_t rasterOperation;
    Pixel pixel;     // the picture's every pixel
    Pixel inside;    // the stage where the picture lies
    Pixel outside;   // elsewhere
  };
  const Pixel grey = {30, 60, 90};
  // DSTINVERT gives 0xFF because it inverts a black stage, where 0xEE would give 0x11; transparent
  // black reveals black, not 0xEE; a picture one column or row short leaves that strip black.
  const Case cases[] = {
      {"the whole stage, copied", 0, 0, kStageWidth, kStageHeight, false, false, kRasterSrcCopy, grey, grey, kBlack},
      {"larger than the stage", -1, -1, kStageWidth + 2, kStageHeight + 2, false, false, kRasterSrcCopy, grey, grey,
       kBlack},
      {"the whole stage, grey", 0, 0, kStageWidth, kStageHeight, true, false, kRasterSrcCopy, grey, {60, 60, 60},
       kBlack},
      {"the whole stage, transparent black", 0, 0, kStageWidth, kStageHeight, false, true, kRasterSrcCopy, kBlack,
       kBlack, kBlack},
      {"the whole stage, SRCPAINT", 0, 0, kStageWidth, kStageHeight, false, false, kRasterSrcPaint, grey, grey,
       kBlack},
      {"the whole stage, DSTINVERT", 0, 0, kStageWidth, kStageHeight, false, false, kRasterDstInvert, grey,
       {0xFF, 0xFF, 0xFF}, kBlack},
      {"a column short", 0, 0, kStageWidth - 1, kStageHeight, false, false, kRasterSrcCopy, grey, grey, kBlack},
      {"a row short", 0, 1, kStageWidth, kStageHeight, false, false, kRasterSrcCopy, grey, grey, kBlack},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stage stage;  // filled with 0xEE
    auto picture = SolidPicture(c.pixel, c.width, c.height);
    CTimeSlot slot(1);
    CActionNode& node = Place(slot, *picture, c.x, c.y);
    node.blackAndWhite = c.grey ? 1 : 0;
    node.transparent = c.transparent ? 1 : 0;
    node.rasterOperation = c.rasterOperation;
    stage.composer.ComposeSlot(slot);
    for (int y = 0; y < kStageHeight; ++y)
      for (int x = 0; x < kStageWidth; ++x) {
        // Half-open bounds: x from c.x up to c.x + c.width − 1.
        const bool inside = x >= c.x && y >= c.y && x < c.x + c.width && y < c.y + c.height;
        EXPECT_EQ(stage.At(x, y), inside ? c.inside : c.outside) << "(" << x << ", " << y << ")";
      }
  }
}

TEST(StageComposition, AStageTooSmallForItsSidesIsRefusedAndDrawsNothing) {
  std::vector<std::uint8_t> pixels(10, 0xEE);
  CStageComposer composer;
  // Ten bytes are fewer than the 2 × 2 × 3 = 12 needed, and a zero width is refused as well.
  EXPECT_FALSE(composer.SetStage(pixels, 2, 2));
  EXPECT_FALSE(composer.SetStage(pixels, 0, 5));
  auto picture = CodedPicture(1);
  CTimeSlot slot(1);
  Place(slot, *picture, 0, 0);
  composer.ComposeSlot(slot);
  // After a refused SetStage, ComposeSlot writes nothing, not even the black clear.
  EXPECT_EQ(pixels, std::vector<std::uint8_t>(10, 0xEE));
}

TEST(StageComposition, APictureShorterThanItsSidesIsSkipped) {
  Stage stage;
  // 4 × 3 × 3 − 1 = 35 bytes, one short of the 36 a 4 × 3 picture needs.
  const std::vector<std::uint8_t> pixels(4 * 3 * 3 - 1, 7);
  // Clear blackens the stage first, so stage (0, 0) reads black rather than 7 or 0xEE only if Draw
  // skips the short picture.
  stage.composer.Clear();
  stage.composer.Draw({.pixels = pixels, .width = 4, .height = 3});
  EXPECT_EQ(stage.At(0, 0), kBlack);
}

}  // namespace
