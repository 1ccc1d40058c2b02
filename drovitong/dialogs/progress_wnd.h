#pragma once
// The progress window of DroviTong's long jobs: 300 × 60, centred over its
// parent, picture 141 at the top and a bar in COLORREF 0xFFFF00 (cyan) from
// (5, 26) to (ProgressBarEnd, 31). A UI timer reads the job's counters; when the job
// has finished the window closes with Accepted. Esc or closing it asks the
// job to stop and closes with Rejected.
#include <QDialog>
#include <QImage>
#include <QTimer>

#include "drovitong/dialogs/progress_job.h"

class CProgressWnd : public QDialog {
 public:
  static constexpr int kWidth = 300;
  static constexpr int kHeight = 60;
  static constexpr int kPictureId = 141;
  static constexpr int kPictureHeight = 40;
  static constexpr int kBarTop = 26;
  static constexpr int kBarBottom = 31;
  static constexpr int kPollMs = 50;

  // job must outlive the window.
  explicit CProgressWnd(IProgressJob& job, QWidget* parent = nullptr);

  void reject() override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void Poll();

  IProgressJob& m_job;
  QImage m_picture;
  QTimer m_timer;
  int m_barEnd = -1;
};
