// The bar's pictures at 640: background, progress, marker, volume and the
// time text, by their pixels.
#include <gtest/gtest.h>

#include <QImage>

#include "droviplayer/player_ctrl_bar_painter.h"
#include "media/qmv_player_picture.h"
#include "widgets/skin_bitmaps.h"

namespace {

// Every test paints at this layout, whose bar images come out 640 × 12.
const CPlayerBarLayout kLayout(640, 400);

QColor Rgb(std::uint32_t colorRef) { return ColorFromColorRef(colorRef); }

TEST(DroviPlayerCtrlBar, ColoursAreColorRefValues) {
  // A ColorRef holds its bytes as 0xBBGGRR, so 0xC8C800 gives red 00, green C8, blue C8; a grey
  // reads the same either way.
  EXPECT_EQ(Rgb(0xC8C800), QColor(0x00, 0xC8, 0xC8));
  EXPECT_EQ(Rgb(0x00C8C8), QColor(0xC8, 0xC8, 0x00));
  EXPECT_EQ(Rgb(0x2D2D2D), QColor(0x2D, 0x2D, 0x2D));
}

TEST(DroviPlayerCtrlBar, TheBackgroundHoldsTheTracksAndTheButtons) {
  const QImage bar = PaintPlayerBarBackground(kLayout);
  ASSERT_EQ(bar.size(), QSize(640, 12));
  // The progress track runs x 18..453: bar colour at 17 and 454, and row 8 lies below the track.
  EXPECT_EQ(bar.pixelColor(17, 5), Rgb(kPlayerBarColor));
  EXPECT_EQ(bar.pixelColor(18, 5), Rgb(kPlayerTrackColor));
  EXPECT_EQ(bar.pixelColor(453, 7), Rgb(kPlayerTrackColor));
  EXPECT_EQ(bar.pixelColor(454, 5), Rgb(kPlayerBarColor));
  EXPECT_EQ(bar.pixelColor(18, 8), Rgb(kPlayerBarColor));
  // The volume track has a line colour on row 4 above its body on row 5; x 622 is past its right
  // end.
  EXPECT_EQ(bar.pixelColor(580, 4), Rgb(kPlayerTrackLineColor));
  EXPECT_EQ(bar.pixelColor(580, 5), Rgb(kPlayerTrackColor));
  EXPECT_EQ(bar.pixelColor(622, 5), Rgb(kPlayerBarColor));
}

TEST(DroviPlayerCtrlBar, ProgressMarkerAndVolumeScaleOnTheirTracks) {
  PlayerBarState state;
  state.playing = true;
  state.indexed = 120;
  state.total = 240;
  state.current = 40;
  state.volumeLevel = 6;
  const QImage bar = PaintPlayerBar(kLayout, PaintPlayerBarBackground(kLayout), state);
  // Progress fills indexed / total = 120 / 240 of the 436-pixel track: 218 pixels, x 18..235.
  EXPECT_EQ(bar.pixelColor(18, 5), Rgb(kPlayerProgressColor));
  EXPECT_EQ(bar.pixelColor(235, 7), Rgb(kPlayerProgressColor));
  EXPECT_EQ(bar.pixelColor(236, 5), Rgb(kPlayerTrackColor));
  // h = trunc(40 / 240 × 436) = 72: the marker covers x 87..92, y 2..9.
  EXPECT_EQ(bar.pixelColor(87, 2), Rgb(kPlayerMarkerColor));
  EXPECT_EQ(bar.pixelColor(92, 9), Rgb(kPlayerMarkerColor));
  EXPECT_NE(bar.pixelColor(93, 5), Rgb(kPlayerMarkerColor));
  EXPECT_NE(bar.pixelColor(86, 5), Rgb(kPlayerMarkerColor));
  // Level 6: 25 pixels left of x 622.
  EXPECT_EQ(bar.pixelColor(597, 5), Rgb(kPlayerVolumeColor));
  // Pixel 596 is the first one past the level, so it keeps the track colour.
  EXPECT_EQ(bar.pixelColor(596, 5), Rgb(kPlayerTrackColor));
}

TEST(DroviPlayerCtrlBar, WhilePausedAndWithoutATotalNothingScales) {
  PlayerBarState state;
  state.indexed = 120;
  state.total = 240;
  const QImage paused = PaintPlayerBar(kLayout, PaintPlayerBarBackground(kLayout), state);
  // Playing is left false, so the indexed half is not painted.
  EXPECT_EQ(paused.pixelColor(100, 5), Rgb(kPlayerTrackColor)) << "progress only while playing";
  state.playing = true;
  // A total of 0 must leave the whole track unscaled; the narrow 150-wide layout must still paint
  // at its own width.
  state.total = 0;
  state.current = 10;
  const QImage empty = PaintPlayerBar(kLayout, PaintPlayerBarBackground(kLayout), state);
  for (int x = 18; x < 454; ++x)
    ASSERT_EQ(empty.pixelColor(x, 5), Rgb(kPlayerTrackColor)) << x;
  const CPlayerBarLayout narrow(150, 100);
  const QImage small = PaintPlayerBar(narrow, PaintPlayerBarBackground(narrow), state);
  EXPECT_EQ(small.width(), 150);
}

TEST(DroviPlayerCtrlBar, TheTimeIsWhiteTextRightOfTheTrack) {
  PlayerBarState state;
  state.total = 240;
  state.current = 40;
  const QImage background = PaintPlayerBarBackground(kLayout);
  const QImage at10 = PaintPlayerBar(kLayout, background, state);
  state.current = 80;
  const QImage at20 = PaintPlayerBar(kLayout, background, state);
  int white = 0;
  int differ = 0;
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 640; ++x) {
      // The time text lies right of the track's end at 454, in x 458..526; white anywhere else
      // fails.
      const bool inText = x >= 458 && x < 527;
      if (at10.pixelColor(x, y) == QColor(Qt::white)) {
        ++white;
        EXPECT_TRUE(inText) << x << "," << y;
      }
      // Raw pixels are compared, so any change within the text area counts.
      if (at10.pixel(x, y) != at20.pixel(x, y) && inText) ++differ;
    }
  EXPECT_GT(white, 20);
  EXPECT_GT(differ, 0) << "000:10 and 000:20 differ";
  // These figures are in quarter seconds: 40 gives 10 s and 240 gives 60 s.
  EXPECT_EQ(PlayerTimeText(40, 240), "000:10/001:00");
}

TEST(DroviPlayerCtrlBar, ThePlayersArtIsInItsSkinSet) {
  struct Case {
    int id;
    QSize size;
  };
  const std::vector<Case> cases = {
      {kHandCursor, QSize(32, 32)}, {kPauseMarkBitmap, QSize(72, 72)}, {kPlayBitmap, QSize(12, 12)},
      {kPauseBitmap, QSize(12, 12)}, {kFullScreenBitmap, QSize(12, 12)}, {kSpeakerBitmap, QSize(12, 12)},
      {kTagStripBitmap, QSize(30, 12)},
  };
  for (const Case& c : cases) {
    // The image comes back at the art's own size, not the QSize(1, 1) asked for.
    const QImage image = SkinBitmap(ESkinProgram::kDroviPlayer, c.id, QSize(1, 1));
    EXPECT_EQ(image.size(), c.size) << c.id;
    // Alpha is masked off before comparing, so the centre pixel's colour alone must differ from
    // the grey used for missing art.
    EXPECT_NE(image.pixel(c.size.width() / 2, c.size.height() / 2) & 0xFFFFFFu, kMissingSkinGrey) << c.id;
  }
}

TEST(DroviPlayerCtrlBar, ThePauseMarkLeavesItsCornersOut) {
  const std::vector<std::uint8_t> mark = PlayerPauseMark();
  ASSERT_EQ(mark.size(), kQmvPauseBytes);
  // The first pixel's three bytes are all zero.
  EXPECT_EQ(mark[0] | mark[1] | mark[2], 0) << "black corners are not drawn over the picture";
  // Pixel (36, 36) of a square stored row by row at 3 bytes a pixel starts at (36 × side + 36) ×
  // 3.
  const std::size_t centre = (36 * kQmvPauseSide + 36) * 3;
  EXPECT_NE(mark[centre] | mark[centre + 1] | mark[centre + 2], 0);
}

}  // namespace
