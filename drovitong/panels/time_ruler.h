#pragma once
// The timeline panel's time ruler (control 1009): the current time in large
// figures on the dark ground, the strip of quarter seconds from x 165 with
// its labels, and the mark of the current time. A click on the strip sets
// the current time and tells the listener, unless the view is busy
// (previewing or exporting).
#include <QWidget>

#include <functional>

class CTimeRuler : public QWidget {
 public:
  static constexpr int kHeight = 50;
  static constexpr int kStripTop = 20;
  static constexpr int kStripHeight = 25;
  static constexpr int kMarkY = 10;

  explicit CTimeRuler(QWidget* parent = nullptr);

  // Times in quarter seconds; the length bounds what a click may set.
  void SetTimes(int current, int offset, int length);
  int Current() const { return m_current; }
  void SetBusyQuery(std::function<bool()> busy) { m_busy = std::move(busy); }
  void SetTimeListener(std::function<void(int)> listener) { m_listener = std::move(listener); }

  QSize sizeHint() const override { return {800, kHeight}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  int m_current = 0;
  int m_offset = 0;
  int m_length = 0;
  std::function<bool()> m_busy;
  std::function<void(int)> m_listener;
};
