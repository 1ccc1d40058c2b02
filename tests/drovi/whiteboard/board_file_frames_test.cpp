// A board saved and opened again records the same lecture frames: each
// reopened page's 640 × 480 frame equals the original's, the pictures within
// what a JPEG at quality 100 changes. Both frames of each page are kept as
// PNG files in screenshots/ beside the test program, for a person to compare.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "drovi/whiteboard/board_file.h"
#include "drovi/whiteboard/board_frame_producer.h"
#include "tests/drovi/whiteboard/board_file_test_support.h"
#include "tests/drovi/whiteboard/board_frame_test_support.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/screenshot_run.h"
#include "tests/support/temp_dir.h"

namespace {

// How far a picture's pixels may move through JPEG at quality 100 (its
// colours are halved in each direction: a sharp colour edge moves most).
constexpr int kMaxPictureChannelStep = 16;
constexpr double kMaxPictureMeanStep = 2.0;

QImage FrameImage(const std::vector<uint8_t>& frame) {
  QImage image(kLectureFrameWidth, kLectureFrameHeight, QImage::Format_RGB32);
  for (int y = 0; y < kLectureFrameHeight; ++y)
    for (int x = 0; x < kLectureFrameWidth; ++x) image.setPixelColor(x, y, FramePixel(frame, x, y));
  return image;
}

std::vector<QRect> PictureRects(CShapeList& page) {
  std::vector<QRect> rects;
  for (const auto& shape : page.Shapes()) {
    if (shape->Kind() != kShapePicture) continue;
    const CShapeRect r = shape->Rect().Normalized();
    rects.emplace_back(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
  }
  return rects;
}

TEST(BoardFileFrames, AReopenedBoardRecordsTheSameFrames) {
  CTempDir folder;
  CMessageBoxRecorder boxes;
  CBoardModel original;
  FillSampleBoard(original);
  const std::string path = folder.File("lecture.qmr");
  ASSERT_TRUE(SaveBoardFile(original, path));
  CBoardModel reopened;
  ASSERT_TRUE(LoadBoardFile(reopened, path));
  ASSERT_EQ(reopened.PageCount(), 3);

  CBoardFrameProducer originalFrames(original, nullptr);
  CBoardFrameProducer reopenedFrames(reopened, nullptr);
  for (int page = 0; page < 2; ++page) {
    SCOPED_TRACE(testing::Message() << "page " << page + 1);
    original.SelectPage(page);
    reopened.SelectPage(page + 1);
    const std::vector<uint8_t> before = originalFrames.CaptureFrame();
    const std::vector<uint8_t> after = reopenedFrames.CaptureFrame();
    const std::string name = "board_file_page" + std::to_string(page + 1);
    ASSERT_TRUE(FrameImage(before).save(QString::fromStdString(ScreenshotPath(name + "_saved.png"))));
    ASSERT_TRUE(FrameImage(after).save(QString::fromStdString(ScreenshotPath(name + "_reopened.png"))));

    std::vector<QRect> pictures;
    {
      auto lock = original.Lock();
      pictures = PictureRects(original.Page(page));
    }
    ASSERT_EQ(pictures.size(), 1u);
    int different = 0;
    int inkPixels = 0;
    int maxStep = 0;
    long long sumStep = 0;
    int picturePixels = 0;
    for (int y = 0; y < kLectureFrameHeight; ++y) {
      for (int x = 0; x < kLectureFrameWidth; ++x) {
        const QColor a = FramePixel(before, x, y);
        const QColor b = FramePixel(after, x, y);
        inkPixels += a != QColor(255, 255, 255);
        const bool inPicture =
            std::any_of(pictures.begin(), pictures.end(), [&](const QRect& r) { return r.contains(x, y); });
        if (!inPicture) {
          different += a != b;
          continue;
        }
        const int step = std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                                   std::abs(a.blue() - b.blue())});
        maxStep = std::max(maxStep, step);
        sumStep += step;
        ++picturePixels;
      }
    }
    EXPECT_GT(inkPixels, 20000) << "the page shows its shapes";
    EXPECT_EQ(different, 0) << "pixels outside the picture differ";
    EXPECT_LE(maxStep, kMaxPictureChannelStep);
    EXPECT_LE(static_cast<double>(sumStep) / picturePixels, kMaxPictureMeanStep);
  }
  EXPECT_TRUE(boxes.Boxes().empty());
}

}  // namespace
