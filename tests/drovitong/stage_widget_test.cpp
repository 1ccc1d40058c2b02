// The stage widget offscreen: its painting over the core's composition, and
// drags and arrow keys through real mouse and key events.
#include "drovitong/stage/stage_widget.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <vector>

#include "drovitong/compose/stage_composition.h"
#include "tests/drovitong/stage_painted_object.h"
#include "tests/support/mouse_events.h"

namespace {

// Stage size in pixels. The shown buffer holds three bytes for each pixel.
constexpr int kWidth = 40;
constexpr int kHeight = 30;

// A 10 by 8 coded picture is composed at (3, 4) of a 40 by 30 stage and shown in a 120 by 60
// widget. The pictures are declared above the widget.
struct ShownStage {
  std::unique_ptr<CPaintedObject> picture = CodedPicture(7, 10, 8);
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(kWidth * kHeight * 3);
  CStageWidget widget;
  ShownStage() {
    CTimeSlot slot(1);
    slot.AddPlacement(3, 4, 0, picture.get());
    CStageComposer composer;
    EXPECT_TRUE(composer.SetStage(pixels, kWidth, kHeight));
    composer.ComposeSlot(slot);
    widget.resize(120, 60);
    widget.SetStageSize(kWidth, kHeight);
    widget.ShowFrame(pixels);
  }
};

// Pixels are read as blue, green, red: byte 2 is red and byte 0 is blue.
QColor Colour(Pixel pixel) { return QColor(pixel[2], pixel[1], pixel[0]); }

TEST(StageWidget, PaintsTheBackgroundTheComposedStageAndTheSelection) {
  ShownStage stage;
  stage.widget.SelectPlacement(3, 4, 10, 8);
  const QImage shot = stage.widget.grab().toImage();
  const int top = stage.widget.Geometry().StageTop();
  ASSERT_EQ(top, 5);
  EXPECT_EQ(shot.pixelColor(5, 2), QColor(0xCE, 0xDE, 0xDA));
  // Stage pixel (39, 29), the bottom-right corner and outside the picture, shows black.
  EXPECT_EQ(shot.pixelColor(30 + 39, top + 29), QColor(Qt::black));
  // Inside the picture, away from the outline.
  for (const auto& [x, y] : {std::pair{2, 2}, std::pair{7, 5}})
    EXPECT_EQ(shot.pixelColor(30 + 3 + x, top + 4 + y), Colour(Coded(7, x, y))) << x << "," << y;
  // The outline runs along the placement's rectangle.
  EXPECT_EQ(shot.pixelColor(30 + 3, top + 4 + 4), QColor(0xFF, 0xFF, 0x00));
  EXPECT_EQ(shot.pixelColor(30 + 3 + 5, top + 4), QColor(0xFF, 0xFF, 0x00));
}

TEST(StageWidget, ADragAsksToMoveByTheMouseDelta) {
  ShownStage stage;
  stage.widget.SelectPlacement(3, 4, 10, 8);
  QSignalSpy moves(&stage.widget, &CStageWidget::MoveRequested);
  // The press lands at stage (10, 7), inside the selection. The moves total (12, -3), and the
  // whole drag yields one request, (15, 1).
  QTest::mousePress(&stage.widget, Qt::LeftButton, {}, QPoint(40, 12));
  SendMouseMove(&stage.widget, QPoint(45, 10), Qt::LeftButton);
  SendMouseMove(&stage.widget, QPoint(52, 9), Qt::LeftButton);
  QTest::mouseRelease(&stage.widget, Qt::LeftButton, {}, QPoint(52, 9));
  ASSERT_EQ(moves.count(), 1);
  EXPECT_EQ(moves.at(0).at(0).toInt(), 3 + 12);
  EXPECT_EQ(moves.at(0).at(1).toInt(), 4 - 3);
}

TEST(StageWidget, ArrowKeysMoveOnePixel) {
  ShownStage stage;
  stage.widget.SelectPlacement(3, 4, 10, 8);
  QSignalSpy moves(&stage.widget, &CStageWidget::MoveRequested);
  QTest::keyClick(&stage.widget, Qt::Key_Left);
  QTest::keyClick(&stage.widget, Qt::Key_Down);
  ASSERT_EQ(moves.count(), 2);
  // The second key starts from (2, 4), so the widget's own selection has already moved after the
  // first request.
  EXPECT_EQ(moves.at(0), (QList<QVariant>{2, 4}));
  EXPECT_EQ(moves.at(1), (QList<QVariant>{2, 5}));
}

TEST(StageWidget, WhileBusyDragsAndKeysAreRefused) {
  ShownStage stage;
  stage.widget.SelectPlacement(3, 4, 10, 8);
  stage.widget.SetBusy(true);
  QSignalSpy moves(&stage.widget, &CStageWidget::MoveRequested);
  QTest::mousePress(&stage.widget, Qt::LeftButton, {}, QPoint(40, 12));
  SendMouseMove(&stage.widget, QPoint(60, 20), Qt::LeftButton);
  QTest::mouseRelease(&stage.widget, Qt::LeftButton, {}, QPoint(60, 20));
  QTest::keyClick(&stage.widget, Qt::Key_Right);
  EXPECT_EQ(moves.count(), 0);
  // Busy leaves the drag selection exactly where SelectPlacement put it.
  EXPECT_EQ(stage.widget.Drag().Selection(), stage.widget.Geometry().SelectionOf(3, 4, 10, 8));
}

TEST(StageWidget, WithoutASelectionADragDoesNothing) {
  ShownStage stage;
  QSignalSpy moves(&stage.widget, &CStageWidget::MoveRequested);
  QTest::mousePress(&stage.widget, Qt::LeftButton, {}, QPoint(40, 12));
  QTest::mouseRelease(&stage.widget, Qt::LeftButton, {}, QPoint(50, 12));
  QTest::keyClick(&stage.widget, Qt::Key_Right);
  EXPECT_EQ(moves.count(), 0);
}

TEST(StageWidget, FrameFormPicturesTurnTopDown) {
  auto picture = CodedPicture(2, 3, 2);
  std::vector<std::uint8_t> pixels(3 * 2 * 3);
  CStageComposer composer;
  ASSERT_TRUE(composer.SetStage(pixels, 3, 2));
  CTimeSlot slot(1);
  slot.AddPlacement(0, 0, 0, picture.get());
  composer.ComposeSlot(slot);
  const QImage image = FrameFormToImage(pixels, 3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(image.pixelColor(x, y), Colour(Coded(2, x, y)));
  // Five bytes are fewer than the 3 * 2 * 3 = 18 the size needs, and the conversion gives a null
  // image.
  EXPECT_TRUE(FrameFormToImage(std::span(pixels).first(5), 3, 2).isNull());
}

}  // namespace
