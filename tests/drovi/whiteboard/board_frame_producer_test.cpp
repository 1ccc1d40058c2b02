// The recorded lecture frame and the window's board picture.
#include "drovi/whiteboard/board_frame_producer.h"

#include <gtest/gtest.h>

#include "drovi/whiteboard/picture_shape.h"
#include "media/sami_reader.h"
#include "tests/drovi/whiteboard/board_frame_test_support.h"

namespace {

const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);
const QColor kGreen(0, 200, 0);

// The frame is 640 x 480 pixels at 3 bytes each, 921600 bytes, rows stored bottom first; a
// one-pixel black edge leaves 638 x 478 white pixels inside.
TEST(BoardFrame, ABlankBoardIsAWhitePageWithABlackEdge) {
  CBoardModel model;
  CBoardFrameProducer producer(model, nullptr);
  const std::vector<uint8_t>& frame = producer.CaptureFrame();
  ASSERT_EQ(frame.size(), 921600u);
  // The first row in memory is the bottom edge.
  for (size_t i = 0; i < 640 * 3; ++i) ASSERT_EQ(frame[i], 0) << i;
  for (int y = 1; y < 479; ++y) {
    const size_t row = static_cast<size_t>(y) * 640 * 3;
    // Per row: the blue byte of column 0 and the red byte of column 639 are the black edge, while
    // column 1's blue byte and column 638's red byte are white.
    ASSERT_EQ(frame[row], 0);
    ASSERT_EQ(frame[row + 639 * 3 + 2], 0);
    ASSERT_EQ(frame[row + 3], 255);
    ASSERT_EQ(frame[row + 638 * 3 + 2], 255);
  }
  for (size_t i = 479 * 640 * 3; i < frame.size(); ++i) ASSERT_EQ(frame[i], 0) << i;
  EXPECT_EQ(CountFramePixels(frame, kWhite), 638 * 478);
}

// With scroll (100, 50), the box (300, 200)-(400, 300) lands at (200, 150)-(300, 250), so its
// corners at 200,150 and 299,249 are black and 300,200 is past it; the default style leaves the
// inside white.
TEST(BoardFrame, ShapesAreDrawnAtTheScrollPosition) {
  CBoardModel model;
  {
    auto lock = model.Lock();
    model.CurrentPage().AddShape(kShapeBox, 0, 0, CShapeStyle{})->SetRect(300, 200, 400, 300);
  }
  model.SetScroll(100, 50);
  CBoardFrameProducer producer(model, nullptr);
  const std::vector<uint8_t>& frame = producer.CaptureFrame();
  EXPECT_EQ(FramePixel(frame, 200, 150), kBlack);
  EXPECT_EQ(FramePixel(frame, 299, 249), kBlack);
  EXPECT_EQ(FramePixel(frame, 300, 200), kWhite);
  EXPECT_EQ(FramePixel(frame, 250, 200), kWhite);

  // The scroll stops at 1024 minus the board size.
  model.SetScroll(5000, -3);
  // 5000 is clamped to 1024 - 640 = 384 and -3 to 0.
  EXPECT_EQ(model.Scroll(), QPoint(384, 0));
}

// The caption is drawn only over a movie frame: red appears once SetMovieFrame succeeds and
// disappears after ClearMovieFrame.
TEST(BoardFrame, TheCaptionLineComesOnlyWithAMovie) {
  CSamiReader subtitles;
  subtitles.LoadText("<SAMI><BODY><SYNC Start=0><P Class=KRCC><FONT Color=red>자막 한 줄</FONT>"
                     "</BODY></SAMI>");
  // Seeking to 1000 ms is past the SYNC at 0, so the red line is current.
  subtitles.Seek(1000);
  ASSERT_EQ(subtitles.GetCurrentText(), "자막 한 줄");
  CBoardModel model;
  model.SetSubtitles(&subtitles);
  CBoardFrameProducer producer(model, nullptr);
  const QColor red(255, 0, 0);
  EXPECT_EQ(CountFramePixels(producer.CaptureFrame(), red), 0);

  const std::vector<uint8_t> movie = SolidPicture(640, 360, QColor(40, 40, 40));
  ASSERT_TRUE(model.SetMovieFrame(640, 360, movie.data(), movie.size()));
  const std::vector<uint8_t>& frame = producer.CaptureFrame();
  EXPECT_EQ(FramePixel(frame, 10, 10), QColor(40, 40, 40));
  EXPECT_EQ(FramePixel(frame, 10, 400), kWhite);
  int inLine = 0;
  for (int y = 310; y < 360; ++y)
    for (int x = 50; x < 580; ++x) inLine += FramePixel(frame, x, y) == red;
  EXPECT_GT(inLine, 20);
  // The equal counts mean every red pixel of the frame lies in the band y 310-359, x 50-579, under
  // the 360-row movie.
  EXPECT_EQ(CountFramePixels(frame, red), inLine);

  // The window's board has no caption line.
  QImage screen;
  producer.RenderBoard(screen);
  EXPECT_EQ(screen.pixelColor(10, 10), QColor(40, 40, 40));
  int redOnScreen = 0;
  for (int y = 0; y < screen.height(); ++y)
    for (int x = 0; x < screen.width(); ++x) redOnScreen += screen.pixelColor(x, y) == red;
  EXPECT_EQ(redOnScreen, 0);

  model.ClearMovieFrame();
  EXPECT_EQ(CountFramePixels(producer.CaptureFrame(), red), 0);
  model.SetSubtitles(nullptr);
}

// A frame larger than its bytes is padded black: 160 x 120 x 3 = 57600 bytes fill only 30 rows of
// 640 x 3 = 1920 bytes, and since bottom rows come first those are the lowest rows, so 100,478 is
// green and 300,100 black.
TEST(BoardFrame, MovieFramesNeverCopyMoreThanTheyHold) {
  CBoardModel model;
  CBoardFrameProducer producer(model, nullptr);
  const std::vector<uint8_t> small = SolidPicture(160, 120, kGreen);
  ASSERT_TRUE(model.SetMovieFrame(160, 120, small.data(), small.size()));
  EXPECT_EQ(FramePixel(producer.CaptureFrame(), 100, 100), kGreen);
  // A larger frame with too few bytes: a new buffer, the missing rows black
  // (the bottom rows come first).
  ASSERT_TRUE(model.SetMovieFrame(640, 480, small.data(), small.size()));
  const std::vector<uint8_t>& frame = producer.CaptureFrame();
  EXPECT_EQ(FramePixel(frame, 100, 478), kGreen);
  EXPECT_EQ(FramePixel(frame, 300, 100), kBlack);
  // A zero width or an oversized width is refused, and the refusal also drops the frame stored
  // before, so HasMovieFrame is false afterwards.
  EXPECT_FALSE(model.SetMovieFrame(0, 480, small.data(), small.size()));
  EXPECT_FALSE(model.SetMovieFrame(100000, 10, small.data(), small.size()));
  EXPECT_FALSE(model.HasMovieFrame());
}

// The camera rect (400, 300, 160 x 120) has its centre at 480,360; 401,301 and 558,418 lie inside
// the rect but outside its ellipse, and 399,360 and 480,420 lie just outside the rect.
TEST(BoardFrame, TheCameraIsSquareOrRound) {
  for (bool round : {false, true}) {
    SCOPED_TRACE(round ? "round" : "square");
    CBoardModel model;
    const std::vector<uint8_t> camera = SolidPicture(160, 120, kGreen);
    ASSERT_TRUE(model.SetCameraPicture(160, 120, camera.data(), camera.size()));
    model.SetCamera(true, round, QRect(400, 300, 160, 120));
    CBoardFrameProducer producer(model, nullptr);
    const std::vector<uint8_t>& frame = producer.CaptureFrame();
    EXPECT_EQ(FramePixel(frame, 480, 360), kGreen);                      // the centre
    EXPECT_EQ(FramePixel(frame, 401, 301), round ? kWhite : kGreen);     // a corner
    EXPECT_EQ(FramePixel(frame, 558, 418), round ? kWhite : kGreen);
    EXPECT_EQ(FramePixel(frame, 399, 360), kWhite);
    EXPECT_EQ(FramePixel(frame, 480, 420), kWhite);
    // Dragged partly off the board: clipped by the frame.
    model.SetCamera(true, round, QRect(600, 440, 160, 120));
    // At (600, 440) the rect would reach 760,560; the part inside the frame is still drawn, so the
    // last pixel 639,479 is green.
    EXPECT_EQ(FramePixel(producer.CaptureFrame(), 639, 479), kGreen);
    model.SetCamera(false, round, QRect(400, 300, 160, 120));
    EXPECT_EQ(FramePixel(producer.CaptureFrame(), 480, 360), kWhite);
  }
}

// A 320 x 240 board is scaled by 2 into the 640 x 480 frame: the box 0-160 x 0-120 covers 0-320 x
// 0-240, so 300,220 is red and 340,260 white, while the window's picture keeps 320 x 240 with its
// own edge at column 319.
TEST(BoardFrame, ABoardOfAnotherSizeFillsTheFrame) {
  CBoardModel model;
  model.SetBoardSize(320, 240);
  CShapeStyle filled;
  filled.hollow = false;
  filled.fillColor = RgbRef(255, 0, 0);
  {
    auto lock = model.Lock();
    model.CurrentPage().AddShape(kShapeBox, 0, 0, filled)->SetRect(0, 0, 160, 120);
  }
  CBoardFrameProducer producer(model, nullptr);
  const std::vector<uint8_t>& frame = producer.CaptureFrame();
  EXPECT_EQ(FramePixel(frame, 300, 220), QColor(255, 0, 0));
  EXPECT_EQ(FramePixel(frame, 340, 260), kWhite);
  EXPECT_EQ(FramePixel(frame, 639, 300), kBlack);  // the frame's own edge
  EXPECT_EQ(FramePixel(frame, 300, 479), kBlack);

  QImage screen;
  producer.RenderBoard(screen);
  EXPECT_EQ(screen.size(), QSize(320, 240));
  EXPECT_EQ(screen.pixelColor(319, 100), kBlack);
  EXPECT_EQ(screen.pixelColor(100, 100), QColor(255, 0, 0));
}

// The grey handle square sits above the box's top edge at its middle, 150,90; captured frames
// never show it, and after StartRecording neither does the window's picture.
TEST(BoardFrame, TheSelectionFrameShowsOnlyWhileNotRecording) {
  CBoardModel model;
  {
    auto lock = model.Lock();
    CShape* box = model.CurrentPage().AddShape(kShapeBox, 0, 0, CShapeStyle{});
    box->SetRect(100, 100, 200, 200);
    model.Select(box);
  }
  CBoardFrameProducer producer(model, nullptr);
  const QColor grey(180, 180, 180);
  QImage screen;
  producer.RenderBoard(screen);
  EXPECT_EQ(screen.pixelColor(150, 90), grey);  // the top handle's square
  EXPECT_EQ(CountFramePixels(producer.CaptureFrame(), grey), 0);
  producer.StartRecording();
  producer.RenderBoard(screen);
  EXPECT_EQ(screen.pixelColor(150, 90), kWhite);
}

// In capture mode the frame is the grabber's picture; leaving adds it as a 640 x 480 picture
// shape, selected with an active frame, without setting Changed; the image bytes are stored blue,
// green, red.
TEST(BoardCaptureMode, TheFrameIsTheGrabAndLeavingKeepsASnapshot) {
  CBoardModel model;
  {
    auto lock = model.Lock();
    model.CurrentPage().AddShape(kShapeBox, 0, 0, CShapeStyle{})->SetRect(10, 10, 600, 400);
  }
  const QColor seen(20, 90, 160);
  CBoardFrameProducer producer(model, std::make_unique<CSolidGrabber>(seen));
  producer.EnterCaptureMode(QRect(300, 200, 640, 480));
  EXPECT_TRUE(model.Capture());
  EXPECT_EQ(CountFramePixels(producer.CaptureFrame(), seen), 640 * 480);

  CPictureShape* snapshot = producer.LeaveCaptureMode();
  ASSERT_NE(snapshot, nullptr);
  EXPECT_FALSE(model.Capture());
  EXPECT_FALSE(model.Changed());
  auto lock = model.Lock();
  EXPECT_EQ(model.CurrentPage().Count(), 2u);
  EXPECT_EQ(model.CurrentPage().Shapes().back().get(), snapshot);
  EXPECT_EQ(model.Selected(), snapshot);
  EXPECT_TRUE(model.Frame().Active());
  EXPECT_EQ(snapshot->Rect(), (CShapeRect{0, 0, 640, 480}));
  const uint8_t* bits = snapshot->Image().Bits();
  EXPECT_EQ(QColor(bits[2], bits[1], bits[0]), seen);
  EXPECT_EQ(FramePixel(producer.CaptureFrame(), 320, 240), seen);
}

// With no grabber, capture mode yields an all-black frame.
TEST(BoardCaptureMode, WithoutAScreenTheFrameIsBlack) {
  CBoardModel model;
  CBoardFrameProducer producer(model, nullptr);
  producer.EnterCaptureMode(QRect(0, 0, 640, 480));
  EXPECT_EQ(CountFramePixels(producer.CaptureFrame(), kBlack), 640 * 480);
}

}  // namespace
