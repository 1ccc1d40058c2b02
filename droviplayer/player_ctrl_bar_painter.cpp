/*
 * Builds the player bar's images from the layout. PaintPlayerBarBackground paints the fixed part
 * once: the fill, the button bitmaps and the empty volume and seek tracks. PaintPlayerBar copies
 * that background on each redraw and paints over it the play or pause bitmap, the progress, the
 * marker, the volume fill and the time text. PlayerPauseMark turns a skin bitmap into bottom-up
 * rows of blue, green and red bytes.
 */
#include "droviplayer/player_ctrl_bar_painter.h"

#include <QFont>
#include <QPainter>
#include <algorithm>

#include "media/qmv_player_picture.h"
#include "platform/fonts.h"
#include "widgets/skin_bitmaps.h"

namespace {

QImage PlayerBitmap(int id, int width, int height) {
  return SkinBitmap(ESkinProgram::kDroviPlayer, id, QSize(width, height));
}

QRect ToQRect(const PlayerRect& rect) { return QRect(rect.left, rect.top, rect.Width(), rect.Height()); }

QFont TimeFont() {
  QFont font(QString::fromUtf8(KoreanFontFamily()));
  font.setPixelSize(9);
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

}  // namespace

// Red comes from the low byte, green from the next and blue from the third; the top byte is
// ignored. For example, 0x00C8C8 gives red 0xC8, green 0xC8 and blue 0.
QColor ColorFromColorRef(std::uint32_t colorRef) {
  return QColor(static_cast<int>(colorRef & 0xFF), static_cast<int>((colorRef >> 8) & 0xFF),
                static_cast<int>((colorRef >> 16) & 0xFF));
}

QImage PaintPlayerBarBackground(const CPlayerBarLayout& layout) {
  // At least 1 pixel wide, so the image is not empty when the layout width is 0 or less.
  const int w = std::max(layout.Width(), 1);
  QImage bar(w, kPlayerBarHeight, QImage::Format_RGB32);
  bar.fill(ColorFromColorRef(kPlayerBarColor));
  QPainter painter(&bar);
  painter.drawImage(3, 0, PlayerBitmap(kPlayBitmap, 12, 12));
  painter.drawImage(w - 15, 0, PlayerBitmap(kFullScreenBitmap, 12, 12));
  painter.drawImage(w - 80, 0, PlayerBitmap(kSpeakerBitmap, 12, 12));
  painter.drawImage(w - 113, 0, PlayerBitmap(kTagStripBitmap, 30, 12));
  const QColor track = ColorFromColorRef(kPlayerTrackColor);
  // A QRect made from two points includes both corners, so this covers x from w − 68 to w − 19
  // inclusive, which is VolumeTrack's span with its exclusive right edge w − 18.
  painter.fillRect(QRect(QPoint(w - 68, 4), QPoint(w - 19, 7)), track);
  // The seek track is painted only when its right edge w − 186 lies past its left edge 18; with w
  // = 204 it is skipped.
  if (w - 186 > 18) painter.fillRect(QRect(QPoint(18, 4), QPoint(w - 187, 7)), track);
  painter.setPen(ColorFromColorRef(kPlayerTrackLineColor));
  painter.drawLine(w - 68, 4, w - 19, 4);
  return bar;
}

QImage PaintPlayerBar(const CPlayerBarLayout& layout, const QImage& background, const PlayerBarState& state) {
  // The copy leaves the background unchanged for the next redraw.
  QImage bar = background.copy();
  QPainter painter(&bar);
  painter.drawImage(3, 0, PlayerBitmap(state.playing ? kPauseBitmap : kPlayBitmap, 12, 12));
  if (state.playing) {
    // Progress is shown only while playing, and only when Progress gives a rectangle.
    if (const auto progress = layout.Progress(state.indexed, state.total))
      painter.fillRect(ToQRect(*progress), ColorFromColorRef(kPlayerProgressColor));
  }
  // The marker is painted whether or not playing; Marker decides when there is one.
  if (const auto marker = layout.Marker(state.current, state.total))
    painter.fillRect(ToQRect(*marker), ColorFromColorRef(kPlayerMarkerColor));
  painter.fillRect(ToQRect(layout.Volume(state.volumeLevel)), ColorFromColorRef(kPlayerVolumeColor));

  const QString text = QString::fromStdString(PlayerTimeText(state.current, state.total));
  painter.setFont(TimeFont());
  const QRect textBox = painter.fontMetrics().boundingRect(text);
  // The box starts at TimeTextX, y 1, and is one pixel wider than the text and one font height
  // tall; it is filled in the bar colour before the white text goes on.
  const QRect place(layout.TimeTextX(), 1, textBox.width() + 1, painter.fontMetrics().height());
  painter.fillRect(place, ColorFromColorRef(kPlayerBarColor));
  painter.setPen(Qt::white);
  painter.drawText(place, Qt::AlignLeft | Qt::AlignTop, text);
  return bar;
}

std::vector<std::uint8_t> PlayerPauseMark() {
  const QImage mark = PlayerBitmap(kPauseMarkBitmap, kQmvPauseSide, kQmvPauseSide)
                          .scaled(kQmvPauseSide, kQmvPauseSide)
                          .convertToFormat(QImage::Format_RGB888);
  std::vector<std::uint8_t> pixels(kQmvPauseBytes);
  for (int y = 0; y < kQmvPauseSide; ++y) {
    // Output row y takes source row side − 1 − y, so the first row written is the image's bottom;
    // the bytes are then swapped from red-green-blue to blue-green-red.
    const std::uint8_t* row = mark.constScanLine(kQmvPauseSide - 1 - y);
    std::uint8_t* out = pixels.data() + static_cast<std::size_t>(y) * kQmvPauseSide * 3;
    for (int x = 0; x < kQmvPauseSide; ++x) {
      out[x * 3] = row[x * 3 + 2];
      out[x * 3 + 1] = row[x * 3 + 1];
      out[x * 3 + 2] = row[x * 3];
    }
  }
  return pixels;
}
