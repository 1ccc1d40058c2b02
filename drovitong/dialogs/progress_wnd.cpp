/*
 * Draws and drives the progress window. The constructor sizes it, loads the picture and sets up
 * the poll timer, and showEvent centres it and starts the timer. Each Poll reads the job's
 * counters, repaints when the bar has moved and closes once the job has finished. reject asks the
 * job to stop and halts the timer before closing.
 */
#include "drovitong/dialogs/progress_wnd.h"

#include <QPainter>
#include <QShowEvent>

#include "drovitong/timeline/colorref.h"
#include "widgets/skin_bitmaps.h"

int ProgressBarEnd(int done, int total) {
  constexpr int kLeft = 5;
  constexpr int kFull = 290;
  if (total <= 0) return kLeft;
  // long long keeps done × 290 from overflowing int; done 10 of 40 gives 5 + 2900 / 40 = 5 + 72 =
  // 77.
  const long long held = done < 0 ? 0 : (done > total ? total : done);
  return kLeft + static_cast<int>(held * kFull / total);
}

CProgressWnd::CProgressWnd(IProgressJob& job, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_job(job) {
  setFixedSize(kWidth, kHeight);
  m_picture = SkinBitmap(kPictureId, QSize(kWidth, kPictureHeight));
  m_timer.setInterval(kPollMs);
  connect(&m_timer, &QTimer::timeout, this, [this] { Poll(); });
}

void CProgressWnd::showEvent(QShowEvent* event) {
  if (QWidget* owner = parentWidget())
    move(owner->mapToGlobal(owner->rect().center()) - QPoint(kWidth / 2, kHeight / 2));
  // The first reading comes from the timer, inside the dialog's own loop,
  // so a job that has already finished still closes a modal window.
  m_timer.start();
  QDialog::showEvent(event);
}

void CProgressWnd::Poll() {
  const int end = ProgressBarEnd(m_job.Done(), m_job.Total());
  if (end != m_barEnd) {
    m_barEnd = end;
    update();
  }
  if (m_job.Finished()) {
    m_timer.stop();
    accept();
  }
}

void CProgressWnd::reject() {
  m_job.RequestStop();
  m_timer.stop();
  QDialog::reject();
}

void CProgressWnd::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(QPoint(0, 0), m_picture);
  const int end = ProgressBarEnd(m_job.Done(), m_job.Total());
  // A QRect built from two points includes both corners, hence end − 1 and kBarBottom − 1 for the
  // exclusive ends.
  if (end > 5) painter.fillRect(QRect(QPoint(5, kBarTop), QPoint(end - 1, kBarBottom - 1)), FromColorRef(0xFFFF00));
}
