/*
 * Draws the seek track with its marker and hosts five skinned buttons that drive the shared
 * transport control. Button clicks go through Press to the control, and track clicks go through
 * ClickTrack. After either, the panel re-reads the marker's pixel from the control using the
 * track's current width. paintEvent only draws the cached m_markerX, so the marker moves only when
 * RefreshMarker runs.
 */
#include "drovitong/panels/transport_panel.h"

#include <QMouseEvent>
#include <QPainter>

#include "drovitong/timeline/colorref.h"
#include "widgets/skin_bitmaps.h"
#include "widgets/skin_state_button.h"

namespace {

struct ButtonPlace {
  int id;
  int x;
  int firstPicture;  // normal, pressed, hover, disabled follow
};

// Each entry's id is also the value Press switches on; x is the button's left edge in the panel.
constexpr ButtonPlace kButtons[] = {
    {1032, 10, 298}, {1033, 45, 302}, {1034, 80, 306}, {1036, 115, 310}, {1035, 150, 314}};

}  // namespace

CTransportPanel::CTransportPanel(CTransportControl& control, QWidget* parent)
    : QWidget(parent), m_control(control) {
  setObjectName(QStringLiteral("143"));
  setMinimumSize(200, kHeight);
  m_marker = SkinBitmap(kMarkerId, QSize(8, 8));
  for (const ButtonPlace& place : kButtons) {
    auto* button = new CSkinStateButton(place.id, this);
    button->LoadBitmaps(this, place.firstPicture, place.firstPicture + 1, place.firstPicture + 2,
                        place.firstPicture + 3, 30, 30);
    button->move(place.x, kButtonTop);
    connect(button, &CSkinStateButton::clicked, this, [this, id = place.id] { Press(id); });
  }
}

void CTransportPanel::Press(int id) {
  switch (id) {
    case 1032: m_control.Play(); break;
    case 1033: m_control.Pause(); break;
    case 1034: m_control.Stop(); break;
    case 1036: m_control.Next(); break;
    case 1035: m_control.Previous(); break;
    // Unknown ids return before the marker refresh.
    default: return;
  }
  RefreshMarker();
}

QRect CTransportPanel::TrackRect() const {
  // With 10-pixel insets on both sides the track is width() − 20 wide and covers rows kTrackTop
  // through kTrackBottom − 1; a 200-pixel panel gives a 180-pixel track.
  return QRect(QPoint(10, kTrackTop), QPoint(width() - 10 - 1, kTrackBottom - 1));
}

void CTransportPanel::RefreshMarker() {
  const int x = m_control.MarkerX(TrackRect().width());
  // Repaints only when the pixel moved, so repeated position notifications cost nothing while the
  // marker stays put.
  if (x != m_markerX) {
    m_markerX = x;
    update();
  }
}

void CTransportPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), FromColorRef(0xDADECE));
  const QRect track = TrackRect();
  // The groove: ten rows darkening from grey 170 by 10 a row, indented at both ends.
  for (int row = 0; row < 10 && row < track.height() + 1; ++row) {
    const int level = 170 - 10 * row;
    painter.fillRect(QRect(track.left() + 2, track.top() + row, track.width() - 4, 1), QColor(level, level, level));
  }
  painter.setPen(FromColorRef(0x323232));
  painter.drawLine(track.left() + 5, track.top() + 3, track.right() - 5, track.top() + 3);
  painter.drawLine(track.left() + 5, track.top() + 4, track.right() - 5, track.top() + 4);
  painter.drawImage(QPoint(track.left() + m_markerX, track.top()), m_marker);
}

void CTransportPanel::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  const QRect track = TrackRect();
  if (event->button() != Qt::LeftButton || at.y() < track.top() || at.y() > track.bottom()) return;
  // The click is passed in track coordinates; the marker is re-read only when the control reports
  // that it took the click.
  if (m_control.ClickTrack(at.x() - track.left(), track.width())) RefreshMarker();
}
