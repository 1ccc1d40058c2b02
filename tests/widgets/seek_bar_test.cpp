// The seek bar: releases become positions held to the movie's length, the
// thumb follows set positions, and a bar without a length stays inert.
#include "widgets/seek_bar.h"

#include <gtest/gtest.h>

#include <QTest>

#include <ostream>
#include <vector>

#include "platform/user_messages.h"
#include "tests/support/user_message_recorder.h"

namespace {

struct ReleaseCase {
  const char* name;
  std::int64_t length;
  int x;
  int thumbX;
  std::int64_t position;
};
void PrintTo(const ReleaseCase& c, std::ostream* os) { *os << c.name; }

const ReleaseCase kReleases[] = {
    {"AtTheTrackStartIsZero", 60000, 7, 0, 0},
    {"AtTheEndIsTheLength", 60000, 352, 345, 60000},
    {"AtTheEndOfAnOddLength", 6017, 352, 345, 6017},
    {"BelowTheStartIsZero", 60000, 2, 0, 0},
    {"AtTheLeftEdgeIsZero", 60000, 0, 0, 0},
    {"AboveTheEndIsTheLength", 60000, 359, 345, 60000},
    {"FarBeyondIsTheLength", 60000, 5000, 345, 60000},
    // (100 − 7) × 0.0028985508 × 60000 + 0.5 = 16173.9…
    {"InTheMiddle", 60000, 100, 93, 16174},
    // One pixel of a 345 ms movie is one millisecond.
    {"OnePixelOfAShortMovie", 345, 8, 1, 1},
};

class SeekBarRelease : public ::testing::TestWithParam<ReleaseCase> {};

TEST_P(SeekBarRelease, MovesTheThumbAndTellsTheOwnerThePosition) {
  const ReleaseCase& c = GetParam();
  CUserMessageRecorder owner;
  CSeekBar bar;
  bar.SetOwner(&owner);
  bar.SetLength(c.length);
  bar.SetPosition(0);
  QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(c.x, 10));
  EXPECT_EQ(bar.State().thumbX, c.thumbX);
  EXPECT_EQ(bar.Position(), c.position);
  EXPECT_EQ(owner.Messages(), (std::vector<RecordedMessage>{{kMsgSeekBar, static_cast<std::intptr_t>(c.position), 0}}));
}

INSTANTIATE_TEST_SUITE_P(Cases, SeekBarRelease, ::testing::ValuesIn(kReleases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SeekBar, WithoutALengthShowsNoThumbAndIgnoresReleases) {
  CUserMessageRecorder owner;
  CSeekBar bar;
  bar.SetOwner(&owner);
  EXPECT_EQ(bar.State().thumbX, kSeekBarNoThumb);
  bar.SetLength(0);
  bar.SetPosition(5000);
  bar.SetEnd(3000);
  EXPECT_EQ(bar.State().thumbX, kSeekBarNoThumb);
  QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(100, 10));
  EXPECT_EQ(bar.State().thumbX, kSeekBarNoThumb);
  EXPECT_EQ(bar.Position(), 5000);
  EXPECT_TRUE(owner.Messages().empty());
  // Painting with no thumb draws the track only.
  EXPECT_FALSE(bar.grab().isNull());
}

TEST(SeekBar, ALockedBarIgnoresReleasesAndOtherButtons) {
  CUserMessageRecorder owner;
  CSeekBar bar;
  bar.SetOwner(&owner);
  bar.SetLength(10000);
  bar.SetPosition(2000);
  bar.SetLock(true);
  QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(200, 10));
  bar.SetLock(false);
  QTest::mouseRelease(&bar, Qt::RightButton, Qt::NoModifier, QPoint(200, 10));
  EXPECT_EQ(bar.Position(), 2000);
  EXPECT_TRUE(owner.Messages().empty());
}

TEST(SeekBar, PositionsAndTheEndMarkerFollowTheLength) {
  CSeekBar bar;
  bar.SetLength(60000);
  EXPECT_EQ(bar.State().endX, 345);
  EXPECT_EQ(bar.State().endMs, 60000);
  bar.SetPosition(30000);
  EXPECT_EQ(bar.State().thumbX, 173);  // 172.5 + 0.5
  bar.SetEnd(20000);
  EXPECT_EQ(bar.State().endX, 115);
  // A position past the end (a recording's blocks) keeps the thumb on the track.
  bar.SetPosition(90000);
  EXPECT_EQ(bar.State().thumbX, 345);
  bar.SetLength(1000);
  EXPECT_EQ(bar.State().endX, 345);
}

TEST(SeekBar, PaintsTheGreenLineAndTheThumb) {
  CSeekBar bar;
  bar.SetLength(10000);
  bar.SetPosition(5000);
  bar.SetEnd(8000);
  const QImage painted = bar.grab().toImage();
  EXPECT_EQ(painted.size(), QSize(360, 20));
  // The line runs at y 9 from x 7 to the end marker + 7 (276 + 7); the thumb
  // lies at (thumb + 3, 6): x 176 … 183, y 6 … 13.
  EXPECT_EQ(painted.pixelColor(20, 9), QColor(0, 255, 0));
  EXPECT_EQ(painted.pixelColor(283, 9), QColor(0, 255, 0));
  EXPECT_NE(painted.pixelColor(290, 9), QColor(0, 255, 0));
  EXPECT_NE(painted.pixelColor(179, 9), QColor(0, 255, 0));
}

}  // namespace
