#pragma once
// The hover help window: a small frameless tool window in pale yellow-green
// with one text. The page places it (move) before SetText and Show; Show
// hides it again after a second, and a new Show starts that second afresh.
#include <QColor>
#include <QPoint>
#include <QString>
#include <QTimer>
#include <QWidget>

class CBalloonTip : public QWidget {
 public:
  static constexpr int kShowMs = 1000;

  // Hidden, with an empty text.
  explicit CBalloonTip(QWidget* parent = nullptr);

  // Stores the text and sizes the window to text width + 5 by text height +
  // 2, keeping its top-left corner.
  void SetText(const QString& text);
  const QString& Text() const { return m_text; }
  // Shows and paints at once, and hides after kShowMs.
  void Show();
  // Sets the text and shows the tip with its top-left corner at point
  // (global coordinates), just under the pointer it names.
  void ShowUnder(const QString& text, QPoint point);

  static QColor Background() { return QColor(0xE7, 0xF4, 0xA8); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString m_text;
  QTimer m_hideTimer;
};
