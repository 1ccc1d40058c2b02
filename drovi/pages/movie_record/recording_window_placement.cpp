#include "drovi/pages/movie_record/recording_window_placement.h"

#include <algorithm>

namespace {

// The top that keeps a window of this height on the screen, near wanted.
int TopOnScreen(const QRect& screen, int height, int wanted) {
  return std::max(screen.top(), std::min(wanted, screen.top() + screen.height() - height));
}

bool CoversAControl(const QRect& record, const QRect& main, const std::vector<QRect>& controls) {
  return std::any_of(controls.begin(), controls.end(),
                     [&](const QRect& control) { return record.intersects(control.translated(main.topLeft())); });
}

}  // namespace

RecordingWindowPlacement PlaceRecordingWindow(const QRect& screen, const QSize& record, const QRect& main,
                                              const std::vector<QRect>& controls, int gap) {
  const int mainTop = TopOnScreen(screen, main.height(), main.top());
  const int recordTop = TopOnScreen(screen, record.height(), mainTop);
  // Side by side, the pair centred on the screen.
  const int pairWidth = record.width() + gap + main.width();
  if (pairWidth <= screen.width()) {
    const int left = screen.left() + (screen.width() - pairWidth) / 2;
    return {QRect(QPoint(left, recordTop), record),
            QRect(QPoint(left + record.width() + gap, mainTop), main.size())};
  }
  // Overlapping: each window at one edge of the screen, the recording window
  // on the side away from the controls.
  const int leftEdge = screen.left();
  const int rightEdge = screen.left() + screen.width();
  const RecordingWindowPlacement tries[] = {
      {QRect(QPoint(rightEdge - record.width(), recordTop), record), QRect(QPoint(leftEdge, mainTop), main.size())},
      {QRect(QPoint(leftEdge, recordTop), record),
       QRect(QPoint(rightEdge - main.width(), mainTop), main.size())},
  };
  for (const RecordingWindowPlacement& placement : tries)
    if (!CoversAControl(placement.record, placement.main, controls)) return placement;
  // Neither edge leaves them: the recording window goes below the controls.
  RecordingWindowPlacement below = tries[0];
  int controlsBottom = below.main.top();
  for (const QRect& control : controls)
    controlsBottom = std::max(controlsBottom, below.main.top() + control.bottom() + 1 + gap);
  below.record.moveTop(TopOnScreen(screen, record.height(), controlsBottom));
  return below;
}
