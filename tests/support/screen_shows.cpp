/*
 * Polls with ProcessEventsUntil until the screen under a widget matches the widget's own
 * rendering. Both images are grabbed as RGB32 and compared pixel by pixel.
 */
#include "tests/support/screen_shows.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include "tests/support/event_loop.h"

namespace {

bool ScreenMatchesWindow(QWidget& window) {
  QGuiApplication::sync();  // the X server has done every request sent so far
  const QRect area(window.mapToGlobal(QPoint(0, 0)), window.size());
  const QImage drawn = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QImage shown =
      window.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage().convertToFormat(
          QImage::Format_RGB32);
  // A size mismatch, for example a window partly off the screen, counts as no match yet and the
  // polling goes on.
  if (shown.size() != drawn.size()) return false;
  qint64 differing = 0;
  for (int y = 0; y < drawn.height(); ++y) {
    const auto* a = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
    const auto* b = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
    // The alpha byte is masked off, so only red, green and blue decide whether a pixel differs.
    for (int x = 0; x < drawn.width(); ++x) differing += (a[x] & 0xFFFFFF) != (b[x] & 0xFFFFFF);
  }
  // For a 200 × 100 window (20000 pixels), up to 200 differing pixels still count as a match.
  return differing * 100 <= qint64(drawn.width()) * drawn.height();
}

}  // namespace

bool WaitUntilScreenShows(QWidget& window, int timeoutMs) {
  return ProcessEventsUntil([&] { return ScreenMatchesWindow(window); }, timeoutMs);
}
