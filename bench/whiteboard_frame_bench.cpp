// Milliseconds per lecture frame against the 40 ms budget of 25 frames a
// second: the rendered board with 100 shapes (strokes of 1000 points), and the
// screen grab of capture mode (needs an X server in $DISPLAY, e.g. Xvfb).
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "drovi/whiteboard/board_frame_producer.h"
#include "drovi/whiteboard/pen_shape.h"
#include "drovi/whiteboard/x11_screen_grabber.h"
#include "platform/fonts.h"

namespace {

// Fonts need an application object.
QGuiApplication& App() {
  // argc and argv are static because QGuiApplication keeps references to them for its whole life,
  // past the return of App.
  static int argc = 1;
  static char name[] = "whiteboard_frame_bench";
  static char* argv[] = {name, nullptr};
  // The platform plugin is chosen when the application object is built, so the variable is set
  // first; offscreen needs no display, and a value already in the environment wins.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QGuiApplication app(argc, argv);
  // The comma expression makes the static's one-time initialisation call
  // InstallKoreanFontSubstitutes once, after the application exists.
  static bool fonts = (InstallKoreanFontSubstitutes(), true);
  (void)fonts;
  return app;
}

std::vector<uint8_t> Picture(int width, int height) {
  std::vector<uint8_t> bits(static_cast<size_t>(width) * height * 3);
  // Byte i is i × 7 wrapped to eight bits, e.g. byte 37 holds 259 mod 256 = 3, so the picture is
  // not one flat colour.
  for (size_t i = 0; i < bits.size(); ++i) bits[i] = static_cast<uint8_t>(i * 7);
  return bits;
}

// 100 shapes: 50 strokes of 1000 points (10 of them highlighter), 20 boxes
// and ellipses (half filled), 20 texts, 10 lines; a movie frame, subtitles
// off, the round camera.
void FillBoard(CBoardModel& model) {
  // The model lock is held until the function ends, so the shapes, the movie frame and the camera
  // are all set under one lock.
  auto lock = model.Lock();
  CShapeList& page = model.CurrentPage();
  CShapeStyle style;
  for (int s = 0; s < 50; ++s) {
    style.penWidth = 1 + s % 5;
    // The first 10 strokes are yellow highlighters; the rest have red s × 5, from 50 to 245, and
    // blue 100.
    style.penColor = s < 10 ? RgbRef(255, 255, 0) : RgbRef(s * 5, 0, 100);
    auto* stroke = static_cast<CPenShape*>(page.AddShape(s < 10 ? kShapeHighlighter : kShapePen, 0, 0, style));
    for (int i = 0; i < 1000; ++i)
      stroke->AddPoint(320 + static_cast<int>(280 * std::sin(i * 0.01 + s)),
                       240 + static_cast<int>(200 * std::cos(i * 0.013 + s)));
  }
  for (int s = 0; s < 20; ++s) {
    // style is reused: even s makes a hollow ellipse, odd s a filled box, and s = 19 leaves hollow
    // false for the texts and lines after.
    style.hollow = s % 2 == 0;
    page.AddShape(s % 2 ? kShapeBox : kShapeEllipse, 0, 0, style)->SetRect(s * 20, s * 15, s * 20 + 200, s * 15 + 150);
  }
  for (int s = 0; s < 20; ++s)
    page.AddText(s * 25, s * 20, s * 25 + 200, s * 20 + 60, "칠판에 쓴 글 " + std::to_string(s), style);
  // Line s runs from (0, 40s) to (640, 480 − 40s), so s = 0 is the full diagonal and s = 9 ends at
  // (640, 120).
  for (int s = 0; s < 10; ++s) page.AddShape(kShapeLine, 0, 0, style)->SetRect(0, s * 40, 640, 480 - s * 40);
  const std::vector<uint8_t> movie = Picture(320, 240);
  model.SetMovieFrame(320, 240, movie.data(), movie.size());
  const std::vector<uint8_t> camera = Picture(160, 120);
  model.SetCameraPicture(160, 120, camera.data(), camera.size());
  model.SetCamera(true, true, QRect(460, 340, 160, 120));
}

void BM_CaptureFrameBlank(benchmark::State& state) {
  App();
  CBoardModel model;
  CBoardFrameProducer producer(model, nullptr);
  for (auto _ : state) benchmark::DoNotOptimize(producer.CaptureFrame().data());
}
BENCHMARK(BM_CaptureFrameBlank)->Unit(benchmark::kMillisecond);

void BM_CaptureFrame100Shapes(benchmark::State& state) {
  App();
  CBoardModel model;
  FillBoard(model);
  CBoardFrameProducer producer(model, nullptr);
  for (auto _ : state) benchmark::DoNotOptimize(producer.CaptureFrame().data());
}
BENCHMARK(BM_CaptureFrame100Shapes)->Unit(benchmark::kMillisecond);

void BM_RenderBoard100Shapes(benchmark::State& state) {
  App();
  CBoardModel model;
  FillBoard(model);
  CBoardFrameProducer producer(model, nullptr);
  QImage screen;
  for (auto _ : state) {
    producer.RenderBoard(screen);
    benchmark::DoNotOptimize(screen.constBits());
  }
}
BENCHMARK(BM_RenderBoard100Shapes)->Unit(benchmark::kMillisecond);

void BM_CaptureFrameScreenGrab(benchmark::State& state) {
  App();
  auto grabber = std::make_unique<CX11ScreenGrabber>();
  // Availability is checked before the grabber is moved into the producer; without an X server the
  // run is skipped and no producer is made.
  if (!grabber->Available()) {
    state.SkipWithError("no X server in $DISPLAY");
    return;
  }
  CBoardModel model;
  CBoardFrameProducer producer(model, std::move(grabber));
  producer.EnterCaptureMode(QRect(0, 0, 640, 480));
  for (auto _ : state) benchmark::DoNotOptimize(producer.CaptureFrame().data());
}
BENCHMARK(BM_CaptureFrameScreenGrab)->Unit(benchmark::kMillisecond);

}  // namespace
