#pragma once
// The progress window of a join or a conversion: the job's latest output
// picture on top and a 30-pixel strip below it with the progress bar, the
// message, the counter "%08d/%08d" and the Cancel button (id 2). The page
// creates it once, hidden; Begin sizes, titles and shows it for a job, and
// ShowProgress takes each snapshot the job publishes (on the UI thread).
// Cancel only asks the job to end: the window stays until the page hides it
// when the job has ended.
#include <QImage>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <functional>
#include <string>

#include "drovi/editing/job_progress.h"

class CSkinStateButton;

// Where everything of the window lies, for a picture of width x height shown
// on a screen whose free area is screen.
struct JoinProgressLayout {
  QSize client;     // the window's client area
  QRect picture;    // where the picture is drawn (scaled down when it does not fit)
  QRect strip;      // the 30-pixel strip below it
  QRect track;      // the black rounded track
  QRect textArea;   // the filled text area
  QRect message;    // the message
  QRect counter;    // "%08d/%08d"
  QPoint cancel;    // the Cancel button's top-left corner
  int barLeft = 0;  // the blue bar runs from barLeft over barSpan x done / total pixels
  int barSpan = 0;

  // The bar's rectangle for done of total (empty when nothing is done).
  QRect Bar(int done, int total) const;
};

JoinProgressLayout ComputeJoinProgressLayout(int width, int height, QSize screen);

class CJoinProgressDlg : public QWidget {
 public:
  static constexpr int kCancelId = 2;
  static constexpr int kStripHeight = 30;
  // Narrower strips leave no room for the message and the counter.
  static constexpr int kMinimumWidth = 360;

  explicit CJoinProgressDlg(QWidget* parent = nullptr);

  // Called (once per job) when Cancel is clicked.
  void SetCancelHandler(std::function<void()> handler) { m_onCancel = std::move(handler); }
  // Titles, sizes for a width x height picture, clears and shows the window.
  void Begin(const std::string& title, int width, int height);
  void ShowProgress(const JobProgressSnapshot& snapshot);

  const JoinProgressLayout& Layout() const { return m_layout; }
  const JobProgressSnapshot& Shown() const { return m_shown; }
  CSkinStateButton* CancelButton() const { return m_cancel; }
  static std::string CounterText(int done, int total);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void OnCancel();

  JoinProgressLayout m_layout;
  JobProgressSnapshot m_shown;
  CSkinStateButton* m_cancel = nullptr;
  std::function<void()> m_onCancel;
  bool m_cancelled = false;
};
