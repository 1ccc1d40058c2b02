// Window shapes made from pictures.
#include "drovi/whiteboard/region_from_mask.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace {

TEST(RegionFromMask, EveryPixelOutsideTheTransparentRangeBelongs) {
  QImage mask(50, 40, QImage::Format_RGB32);
  mask.fill(Qt::white);
  mask.setPixelColor(3, 4, QColor(250, 255, 255));
  mask.setPixelColor(10, 4, QColor(0, 0, 0));
  mask.setPixelColor(11, 4, QColor(0, 0, 0));
  const QRegion onlyWhite = RegionFromMask(mask, 0xFFFFFF, 0xFFFFFF);
  EXPECT_EQ(onlyWhite, QRegion(3, 4, 1, 1) + QRegion(10, 4, 2, 1));
  // A tolerance of 10 in red lets the near-white pixel through as well.
  const QRegion tolerant = RegionFromMask(mask, RgbRef(245, 255, 255), RgbRef(10, 0, 0));
  EXPECT_EQ(tolerant, QRegion(10, 4, 2, 1));
}

TEST(RegionFromMask, LargeMasksMergeAcrossBatches) {
  QImage mask(300, 300, QImage::Format_RGB32);
  mask.fill(Qt::white);
  // Every other pixel black: 150 runs a row, 45000 rectangles.
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 300; x += 2) mask.setPixelColor(x, y, Qt::black);
  const QRegion region = RegionFromMask(mask, 0xFFFFFF, 0xFFFFFF);
  EXPECT_TRUE(region.contains(QPoint(298, 299)));
  EXPECT_FALSE(region.contains(QPoint(299, 299)));
  EXPECT_TRUE(region.contains(QPoint(0, 0)));
  EXPECT_FALSE(region.contains(QPoint(1, 0)));
}

TEST(CaptureModeRegion, TheHoleIsExactlyTheGrabbedArea) {
  const QSize window(700, 560);
  const QRect hole(30, 60, 640, 480);
  const QRegion region = CaptureModeRegion(window, hole);
  EXPECT_FALSE(region.intersects(hole));
  // Everything else of the window belongs, but for the rounded corners.
  EXPECT_EQ(region + QRegion(hole) + QRegion(0, 0, 3, 3) + QRegion(697, 0, 3, 3) +
                QRegion(0, 557, 3, 3) + QRegion(697, 557, 3, 3),
            QRegion(0, 0, 700, 560));
  EXPECT_TRUE(region.contains(QPoint(29, 300)));
  EXPECT_TRUE(region.contains(QPoint(670, 300)));
  EXPECT_TRUE(region.contains(QPoint(300, 59)));
  EXPECT_TRUE(region.contains(QPoint(300, 540)));
  EXPECT_FALSE(region.contains(QPoint(0, 0)));
}

}  // namespace
