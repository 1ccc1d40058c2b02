/*
 * Drives the progress window of a join or a conversion. ComputeJoinProgressLayout turns the
 * picture size and the free screen area into every rectangle the window uses. Begin computes that
 * layout, clears the shown snapshot and the cancel state, then places and shows the window.
 * ShowProgress stores each snapshot for paintEvent to draw. The Cancel button, closing the window
 * and Escape all go through OnCancel, which calls the handler at most once between two calls to
 * Begin.
 */
#include "drovi/pages/movie_list/join_progress_dlg.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cstdio>

#include "platform/fonts.h"
#include "widgets/skin_state_button.h"

namespace {

const QColor kStripColour(0xAE, 0xC9, 0xC2);
const QColor kBarColour(0, 0, 255);
constexpr int kCancelWidth = 30;
constexpr int kCancelHeight = 28;
constexpr int kMessagePixels = 12;
// Room kept free around the window on the screen.
constexpr int kScreenMargin = 60;

}  // namespace

// For example, with barSpan 310, done 50 and total 200 the bar is 310 × 50 / 200 = 77 pixels long.
// A done above total draws the full span, and the 64-bit product keeps large counts from
// overflowing.
QRect JoinProgressLayout::Bar(int done, int total) const {
  if (total <= 0 || done <= 0) return {};
  const int length = static_cast<int>(static_cast<int64_t>(barSpan) * std::min(done, total) / total);
  return QRect(barLeft, track.top() + 1, length, track.height() - 2);
}

JoinProgressLayout ComputeJoinProgressLayout(int width, int height, QSize screen) {
  JoinProgressLayout layout;
  // Zero or negative sizes are treated as 1, so the scale divisions below never divide by zero.
  width = std::max(width, 1);
  height = std::max(height, 1);
  // A picture larger than the screen is shown scaled down, so the strip and
  // its Cancel stay on the screen.
  const int roomWidth = std::max(CJoinProgressDlg::kMinimumWidth, screen.width() - kScreenMargin);
  const int roomHeight =
      std::max(CJoinProgressDlg::kStripHeight * 2, screen.height() - kScreenMargin - CJoinProgressDlg::kStripHeight);
  double scale = 1.0;
  if (width > roomWidth || height > roomHeight)
    scale = std::min(static_cast<double>(roomWidth) / width, static_cast<double>(roomHeight) / height);
  // For example, a 320 × 240 picture on a 1024 × 768 screen is not scaled. The window becomes
  // max(320, 360) = 360 wide and 270 high, and the picture is centred at x = 20.
  const int shownWidth = std::max(1, static_cast<int>(width * scale));
  const int shownHeight = std::max(1, static_cast<int>(height * scale));
  const int w = std::max(shownWidth, CJoinProgressDlg::kMinimumWidth);
  layout.client = QSize(w, shownHeight + CJoinProgressDlg::kStripHeight);
  layout.picture = QRect((w - shownWidth) / 2, 0, shownWidth, shownHeight);
  const int top = shownHeight;
  layout.strip = QRect(0, top, w, CJoinProgressDlg::kStripHeight);
  // Right and bottom edges left out, as the rectangles were given.
  layout.track = QRect(QPoint(10, top + 3), QPoint(w - 40 - 1, top + 8 - 1));
  layout.textArea = QRect(QPoint(10, top + 10), QPoint(w - 40 - 1, top + 28 - 1));
  layout.message = QRect(QPoint(15, top + 14), QPoint(w - 170 - 1, top + 27 - 1));
  layout.counter = QRect(QPoint(w - 165, top + 14), QPoint(w - 45 - 1, top + 27 - 1));
  // Cancel sits at the strip's right end and covers x from w − 30 to w − 1.
  layout.cancel = QPoint(w - kCancelWidth, top);
  layout.barLeft = 11;
  layout.barSpan = w - 50;
  return layout;
}

// The Qt::Dialog flag makes this a separate window that belongs to its parent. It stays hidden
// until Begin.
CJoinProgressDlg::CJoinProgressDlg(QWidget* parent) : QWidget(parent, Qt::Dialog) {
  setObjectName(QStringLiteral("482"));
  m_cancel = new CSkinStateButton(kCancelId, this);
  m_cancel->LoadBitmaps(this, 377, 378, 379, 380, kCancelWidth, kCancelHeight);
  connect(m_cancel, &QAbstractButton::clicked, this, [this] { OnCancel(); });
  hide();
}

// Each number is padded to eight digits, for example 12 of 340 gives "00000012/00000340". The
// buffer holds even two negative ints.
std::string CJoinProgressDlg::CounterText(int done, int total) {
  char text[48];
  std::snprintf(text, sizeof text, "%08d/%08d", done, total);
  return text;
}

void CJoinProgressDlg::Begin(const std::string& title, int width, int height) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // When there is no primary screen, 1024 × 768 is assumed, and the placement below is skipped.
  const QSize room = screen != nullptr ? screen->availableSize() : QSize(1024, 768);
  m_layout = ComputeJoinProgressLayout(width, height, room);
  // Clearing the snapshot keeps the last job's picture, bar and message from showing at the start
  // of this one.
  m_shown = JobProgressSnapshot{};
  // Clearing the flag and enabling Cancel again lets OnCancel call the handler once for this job.
  m_cancelled = false;
  m_cancel->Enable();
  m_cancel->move(m_layout.cancel);
  setWindowTitle(QString::fromStdString(title));
  setFixedSize(m_layout.client);
  // Over the page's window, kept on the screen.
  if (const QWidget* owner = parentWidget()) {
    const QRect frame = owner->window()->frameGeometry();
    QPoint at = frame.center() - QPoint(m_layout.client.width() / 2, m_layout.client.height() / 2);
    if (screen != nullptr) {
      const QRect free = screen->availableGeometry();
      at.setX(std::clamp(at.x(), free.left(), std::max(free.left(), free.right() - m_layout.client.width())));
      at.setY(std::clamp(at.y(), free.top(), std::max(free.top(), free.bottom() - m_layout.client.height())));
    }
    move(at);
  }
  show();
  raise();
  update();
}

void CJoinProgressDlg::ShowProgress(const JobProgressSnapshot& snapshot) {
  m_shown = snapshot;
  update();
}

void CJoinProgressDlg::OnCancel() {
  // A second click, Escape or close during the same job does nothing.
  if (m_cancelled) return;
  m_cancelled = true;
  m_cancel->Disable();
  if (m_onCancel) m_onCancel();
}

void CJoinProgressDlg::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::black);
  if (!m_shown.frame.isNull()) {
    // Smooth scaling is used only when the picture rectangle differs from the frame's own size.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, m_layout.picture.size() != m_shown.frame.size());
    painter.drawImage(m_layout.picture, m_shown.frame);
  }
  painter.fillRect(m_layout.strip, kStripColour);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::black);
  painter.drawRoundedRect(m_layout.track, 2, 2);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.fillRect(m_layout.textArea, Qt::white);
  // Drawn after the white text area. Nothing shows while done is 0.
  const QRect bar = m_layout.Bar(m_shown.done, m_shown.total);
  if (!bar.isEmpty()) painter.fillRect(bar, kBarColour);
  QFont font(QString::fromUtf8(KoreanFontFamily()));
  font.setPixelSize(kMessagePixels);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(m_layout.message, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   QString::fromStdString(m_shown.message));
  painter.drawText(m_layout.counter, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                   QString::fromStdString(CounterText(m_shown.done, m_shown.total)));
}

void CJoinProgressDlg::closeEvent(QCloseEvent* event) {
  // Closing the window asks the job to end; the page hides it at the end.
  event->ignore();
  OnCancel();
}

void CJoinProgressDlg::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    OnCancel();
    event->accept();
    return;
  }
  // Keys other than Escape take the usual QWidget path.
  QWidget::keyPressEvent(event);
}
