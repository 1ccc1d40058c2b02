/*
 * Tests a skin panel button that shows one of four pictures chosen by its state. The fixture loads
 * pictures 911 to 914 with a recorder as owner and shows the button. Each test then drives it with
 * QTest mouse events and checks three things: State(), the owner's recorded messages, and
 * screenshots of the button. A left press gives state 1, and a release inside the button sends a
 * single kMsgPanelReleased with the panel id. SetSelected gives state 2, and a swatch colour is
 * painted only inside its rectangle.
 */
#include <gtest/gtest.h>

#include <QTest>

#include <vector>

#include "platform/user_messages.h"
#include "tests/support/image_search.h"
#include "tests/support/mouse_events.h"
#include "tests/support/user_message_recorder.h"
#include "widgets/skin_bitmaps.h"
#include "widgets/skin_panel_button.h"
#include "widgets/skin_table.h"

namespace {

constexpr int kPanelId = 1090;
constexpr int kPictures[] = {911, 912, 913, 914};

class SkinPanelButtonTest : public ::testing::Test {
 protected:
  SkinPanelButtonTest() : m_button(kPanelId) {
    m_button.LoadBitmaps(&m_owner, kPictures[0], kPictures[1], kPictures[2], kPictures[3]);
    m_button.show();
  }
  // The expected picture for a state indexes kPictures by the state number, so state 2 is picture
  // 913, drawn at 30 × 30.
  QImage Picture(int state) const { return SkinBitmap(kPictures[state], QSize(30, 30)); }
  std::vector<RecordedMessage> Released() const { return {{kMsgPanelReleased, kPanelId, 0}}; }

  CUserMessageRecorder m_owner;
  CSkinPanelButton m_button;
};

TEST_F(SkinPanelButtonTest, APressReleasedOutsideSendsNothing) {
  QTest::mousePress(&m_button, Qt::LeftButton, {}, QPoint(15, 15));
  EXPECT_EQ(m_button.State(), 1);
  // (45, 15) lies past the 30-pixel width, so this release counts as outside: the state drops back
  // to 0 and nothing is sent.
  QTest::mouseRelease(&m_button, Qt::LeftButton, {}, QPoint(45, 15));
  EXPECT_EQ(m_button.State(), 0);
  EXPECT_TRUE(m_owner.Messages().empty());
}

TEST_F(SkinPanelButtonTest, AReleaseInsideSendsOneNotification) {
  QTest::mousePress(&m_button, Qt::LeftButton, {}, QPoint(15, 15));
  EXPECT_TRUE(m_owner.Messages().empty());
  // (29, 29) is the last pixel of a 30 × 30 button, so this release still counts as inside.
  QTest::mouseRelease(&m_button, Qt::LeftButton, {}, QPoint(29, 29));
  EXPECT_EQ(m_owner.Messages(), Released());
}

TEST_F(SkinPanelButtonTest, MovesAndTheRightButtonSendNothing) {
  SendMouseMove(&m_button, QPoint(10, 10));
  QTest::mouseClick(&m_button, Qt::RightButton, {}, QPoint(10, 10));
  EXPECT_TRUE(m_owner.Messages().empty());
  EXPECT_EQ(m_button.State(), 0);
}

TEST_F(SkinPanelButtonTest, ShowsItsStatePicture) {
  EXPECT_TRUE(RegionEquals(m_button.grab().toImage(), {0, 0}, Picture(0)));
  QTest::mousePress(&m_button, Qt::LeftButton, {}, QPoint(15, 15));
  EXPECT_TRUE(RegionEquals(m_button.grab().toImage(), {0, 0}, Picture(1)));
  QTest::mouseRelease(&m_button, Qt::LeftButton, {}, QPoint(15, 15));
  m_button.SetSelected(true);
  EXPECT_EQ(m_button.State(), 2);
  EXPECT_TRUE(RegionEquals(m_button.grab().toImage(), {0, 0}, Picture(2)));
  m_button.SetSelected(false);
  EXPECT_EQ(m_button.State(), 0);
}

TEST_F(SkinPanelButtonTest, TheSwatchColourAppearsOnlyInItsRectangle) {
  const QRgb swatch = qRgb(0xFF, 0x00, 0xFF);
  // Precondition: no picture already holds the swatch colour, otherwise the pixel counts below
  // would include the picture's own pixels.
  for (const int id : kPictures) ASSERT_TRUE(PixelsOfColour(SkinBitmap(id, {30, 30}), swatch).empty()) << id;
  m_button.SetSwatchRect(kPanelWellLeft, kPanelWellTop, kPanelWellRight, kPanelWellBottom);
  m_button.SetColor(QColor(swatch));
  for (const bool selected : {false, true}) {
    m_button.SetSelected(selected);
    const QImage shown = m_button.grab().toImage();
    std::vector<QPoint> expected;
    // Built row by row with the right and bottom edges excluded, in the order the equality with
    // PixelsOfColour below relies on.
    for (int y = kPanelWellTop; y < kPanelWellBottom; ++y)
      for (int x = kPanelWellLeft; x < kPanelWellRight; ++x) expected.emplace_back(x, y);
    EXPECT_EQ(PixelsOfColour(shown, swatch), expected);
    // Outside the swatch the state's picture is untouched, and the picture
    // itself keeps no colour.
    QImage outside = Picture(selected ? 2 : 0).copy();
    for (const QPoint& p : expected) outside.setPixel(p, swatch);
    EXPECT_TRUE(RegionEquals(shown, {0, 0}, outside));
  }
  // Painting the swatch in both states must not have changed the loaded picture.
  EXPECT_TRUE(PixelsOfColour(SkinBitmap(kPictures[0], {30, 30}), swatch).empty());
}

}  // namespace
