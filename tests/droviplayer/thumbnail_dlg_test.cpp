// The thumbnail strip on Qt's offscreen platform: its scroll bar follows the
// strip, a click seeks a stand-in player to the entry under it and closes,
// and the labels are painted in 0xC8FFFF over the thumbnails.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "droviplayer/thumbnail_dlg.h"
#include "media/qmv_stream_header.h"
#include "tests/support/modal_steps.h"

namespace {

// Entry i: red above, a shade of blue below (its rows are bottom-up), taken
// at sound chunk 10 × (i + 1).
std::vector<QmvThumbnail> Thumbnails(int count) {
  std::vector<QmvThumbnail> list;
  for (int i = 0; i < count; ++i) {
    QmvThumbnail t;
    t.soundCount = static_cast<std::uint32_t>(10 * (i + 1));
    t.label = QmvThumbnailLabel(t.soundCount);
    t.pixels.resize(kQmvThumbnailBytes);
    for (int row = 0; row < kQmvThumbnailHeight; ++row) {
      // Rows are stored bottom-up, so the first half of the rows in memory is the lower half on
      // screen.
      const bool bottomHalf = row < kQmvThumbnailHeight / 2;
      for (int x = 0; x < kQmvThumbnailWidth; ++x) {
        std::uint8_t* p = &t.pixels[static_cast<std::size_t>((row * kQmvThumbnailWidth + x) * 3)];
        // Bytes run blue, green, red; the lower half's blue, 100 + 10 × i, differs for each entry.
        p[0] = bottomHalf ? static_cast<std::uint8_t>(100 + 10 * i) : 0;  // blue
        p[1] = 0;
        p[2] = bottomHalf ? 0 : 200;  // red
      }
    }
    list.push_back(std::move(t));
  }
  return list;
}

struct Recorder {
  std::vector<std::uint32_t> seeks;
  // Keeps each seek the dialog asks for, in order.
  std::function<void(std::uint32_t)> Seek() {
    return [this](std::uint32_t n) { seeks.push_back(n); };
  }
};

TEST(ThumbnailDlgTest, CaptionSizeAndScrollRange) {
  for (const int count : {0, 3, 4, 5, 10}) {
    SCOPED_TRACE("N = " + std::to_string(count));
    Recorder recorder;
    CThumbnailDlg dlg(nullptr, Thumbnails(count), recorder.Seek());
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("SubNail"));
    // Four rows of 60 pixels.
    EXPECT_EQ(dlg.height(), 240);
    EXPECT_EQ(dlg.ScrollBar()->minimum(), 0);
    // Four entries fit, so the bar ranges over the first entry shown: 10 entries give 0 to 6, and
    // 4 or fewer give 0.
    EXPECT_EQ(dlg.ScrollBar()->maximum(), std::max(0, count - 4));
    EXPECT_EQ(dlg.ScrollBar()->value(), 0);
    EXPECT_EQ(dlg.State().First(), 0);
  }
}

TEST(ThumbnailDlgTest, ScrollBoxFollowsTheStrip) {
  Recorder recorder;
  CThumbnailDlg dlg(nullptr, Thumbnails(10), recorder.Seek());
  QScrollBar* bar = dlg.ScrollBar();
  // Nine line steps stop at 6, the last first entry that still fills four rows.
  for (int i = 0; i < 9; ++i) bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(dlg.State().First(), 6);
  EXPECT_EQ(bar->value(), 6);
  // A page step moves one entry here, from 6 to 5.
  bar->triggerAction(QAbstractSlider::SliderPageStepSub);
  EXPECT_EQ(dlg.State().First(), 5);
  EXPECT_EQ(bar->value(), 5);
  bar->setSliderPosition(2);  // dragging the thumb
  EXPECT_EQ(dlg.State().First(), 2);
  EXPECT_EQ(bar->value(), 2);
  for (int i = 0; i < 5; ++i) bar->triggerAction(QAbstractSlider::SliderPageStepSub);
  EXPECT_EQ(dlg.State().First(), 0);
  EXPECT_EQ(bar->value(), 0);
}

struct ClickCase {
  int count;
  int lineDowns;
  int y;
  std::optional<std::uint32_t> seek;
};

TEST(ThumbnailDlgTest, AClickSeeksToTheEntryUnderItAndClosesInEveryCase) {
  // The row under y is y / 60, and the entry is the first shown plus that row, which seeks its
  // soundCount. With 3 lines down, y 130 gives entry 3 + 2 = 5 and sound 60; with 6 down, y 200
  // gives entry 9 and sound 100. With 3 entries, y 190 is the empty row 3, so nothing is sought,
  // yet the dialog closes.
  const ClickCase cases[] = {
      {10, 0, 0, 10}, {10, 0, 130, 30}, {10, 3, 130, 60}, {10, 6, 200, 100},
      {3, 0, 130, 30}, {3, 0, 190, std::nullopt}, {0, 0, 10, std::nullopt},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE("N = " + std::to_string(c.count) + ", down " + std::to_string(c.lineDowns) + ", y = " +
                 std::to_string(c.y));
    Recorder recorder;
    CThumbnailDlg dlg(nullptr, Thumbnails(c.count), recorder.Seek());
    for (int i = 0; i < c.lineDowns; ++i) dlg.ScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    dlg.open();
    // x 40 lies inside the 80-pixel-wide pictures.
    QTest::mouseClick(&dlg, Qt::LeftButton, {}, QPoint(40, c.y));
    EXPECT_FALSE(dlg.isVisible());
    if (c.seek) {
      EXPECT_EQ(recorder.seeks, std::vector<std::uint32_t>{*c.seek});
    } else {
      EXPECT_TRUE(recorder.seeks.empty());
    }
  }
}

TEST(ThumbnailDlgTest, ModalRunEndsWithTheClick) {
  Recorder recorder;
  CThumbnailDlg dlg(nullptr, Thumbnails(5), recorder.Seek());
  // y 70 is row 1, so entry 1 and sound 20; exec returns only because the click closes the dialog.
  RunWhenModal([](QWidget* modal) { QTest::mouseClick(modal, Qt::LeftButton, {}, QPoint(10, 70)); });
  dlg.exec();
  EXPECT_EQ(recorder.seeks, std::vector<std::uint32_t>{20});
}

// Label pixels: exactly 0xC8FFFF (red 255, green 255, blue 200).
int LabelPixels(const QImage& shot, const QRect& rect) {
  int count = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x) count += shot.pixel(x, y) == CThumbnailDlg::kLabelColor;
  return count;
}

TEST(ThumbnailDlgTest, ThumbnailsStackDownwardsWithTheirLabelsInC8FFFF) {
  Recorder recorder;
  CThumbnailDlg dlg(nullptr, Thumbnails(6), recorder.Seek());
  dlg.ScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);  // entries 1..4 shown
  // RGB32 makes pixel() comparable with qRgb values.
  const QImage shot = dlg.grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_GE(shot.height(), 240);
  EXPECT_EQ(qRgb(255, 255, 200), static_cast<QRgb>(CThumbnailDlg::kLabelColor));
  for (int row = 0; row < 4; ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    const int y = row * 60;
    const int entry = row + 1;
    // Red at y + 5 shows the bottom-up rows were turned the right way up.
    EXPECT_EQ(shot.pixel(5, y + 5), qRgb(200, 0, 0));                       // upper half, right way up
    // The blue of entry row + 1 shows the strip scrolled by one.
    EXPECT_EQ(shot.pixel(5, y + 40), qRgb(0, 0, 100 + 10 * entry));        // lower half of this entry
    // A label lies in the bottom 12 rows of its 60, from x 20 onwards.
    EXPECT_GT(LabelPixels(shot, QRect(20, y + 48, 60, 12)), 8) << "no label";
    EXPECT_EQ(LabelPixels(shot, QRect(0, y, 80, 48)), 0) << "label above its place";
    EXPECT_EQ(LabelPixels(shot, QRect(0, y + 48, 20, 12)), 0) << "label left of x 20";
  }
}

TEST(ThumbnailDlgTest, AnEmptyStripPaintsNoThumbnails) {
  Recorder recorder;
  CThumbnailDlg dlg(nullptr, {}, recorder.Seek());
  const QImage shot = dlg.grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(LabelPixels(shot, QRect(0, 0, 80, 240)), 0);
  // Nothing red at the top, where a first entry would be drawn.
  EXPECT_NE(shot.pixel(5, 5), qRgb(200, 0, 0));
}

TEST(ThumbnailDlgTest, ADamagedThumbnailPaintsNoPictureButStillSeeks) {
  std::vector<QmvThumbnail> list = Thumbnails(2);
  // 100 bytes instead of kQmvThumbnailBytes.
  list[0].pixels.resize(100);
  Recorder recorder;
  CThumbnailDlg dlg(nullptr, list, recorder.Seek());
  const QImage shot = dlg.grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_NE(shot.pixel(5, 5), qRgb(200, 0, 0));
  // y 65 is in the upper half of row 1, so entry 1 is still drawn.
  EXPECT_EQ(shot.pixel(5, 65), qRgb(200, 0, 0));
  dlg.open();
  // Clicking the entry without a picture still seeks its soundCount, 10.
  QTest::mouseClick(&dlg, Qt::LeftButton, {}, QPoint(40, 10));
  EXPECT_EQ(recorder.seeks, std::vector<std::uint32_t>{10});
}

}  // namespace
