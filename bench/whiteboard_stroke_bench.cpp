// A mouse move that grows a stroke in progress, against one full render of
// the same page: 100 shapes and a pen stroke of 5000 points being drawn. The
// move paints only the new segment onto the window's cached board, so it
// must cost far less than the render.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>

#include <cmath>
#include <cstdlib>
#include <string>

#include "drovi/whiteboard/pen_shape.h"
#include "drovi/pages/whiteboard/whiteboard_dlg.h"
#include "platform/fonts.h"

namespace {

QApplication& App() {
  static int argc = 1;
  static char name[] = "whiteboard_stroke_bench";
  static char* argv[] = {name, nullptr};
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QApplication app(argc, argv);
  static bool fonts = (InstallKoreanFontSubstitutes(), true);
  (void)fonts;
  return app;
}

// 100 shapes: 60 strokes of 200 points, 20 boxes and ellipses, 20 texts.
void FillPage(CBoardModel& model) {
  auto lock = model.Lock();
  CShapeList& page = model.CurrentPage();
  CShapeStyle style;
  for (int s = 0; s < 60; ++s) {
    auto* stroke = static_cast<CPenShape*>(page.AddShape(kShapePen, 0, 0, style));
    for (int i = 0; i < 200; ++i)
      stroke->AddPoint(320 + static_cast<int>(280 * std::sin(i * 0.03 + s)),
                       240 + static_cast<int>(200 * std::cos(i * 0.037 + s)));
  }
  for (int s = 0; s < 20; ++s)
    page.AddShape(s % 2 ? kShapeBox : kShapeEllipse, 0, 0, style)->SetRect(s * 20, s * 15, s * 20 + 200, s * 15 + 150);
  for (int s = 0; s < 20; ++s) page.AddText(s * 25, s * 20, s * 25 + 200, s * 20 + 60, "판서 " + std::to_string(s), style);
}

void SendMouse(QWidget& window, QEvent::Type type, QPoint at) {
  const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, at, window.mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(&window, &event);
}

QPoint StrokePoint(int i, int top) {
  return {320 + static_cast<int>(250 * std::sin(i * 0.002)), top + 240 + static_cast<int>(180 * std::cos(i * 0.0023))};
}

// The window with the page and a 5000-point stroke in progress.
struct Board {
  Board() {
    FillPage(window.Model());
    window.ChooseTool(kShapePen);
    SendMouse(window, QEvent::MouseButtonPress, StrokePoint(0, window.BoardTop()));
    for (int i = 1; i < 5000; ++i) SendMouse(window, QEvent::MouseMove, StrokePoint(i, window.BoardTop()));
  }
  QApplication& app = App();  // before the window
  CWhiteboardDlg window;
};

void BM_StrokeMouseMove(benchmark::State& state) {
  Board board;
  int i = 5000;
  for (auto _ : state) SendMouse(board.window, QEvent::MouseMove, StrokePoint(i++, board.window.BoardTop()));
  state.counters["full renders"] = board.window.RenderCount();
}
BENCHMARK(BM_StrokeMouseMove)->Unit(benchmark::kMicrosecond);

void BM_FullRenderOfThatPage(benchmark::State& state) {
  Board board;
  for (auto _ : state) board.window.Rerender();
}
BENCHMARK(BM_FullRenderOfThatPage)->Unit(benchmark::kMicrosecond);

}  // namespace
