#pragma once
// The drawing-tool panel (dialog 138): a row of seventeen skinned buttons
// (1012–1028) that show their help in a balloon under the pointer and do
// nothing else, the canvas below them, a status line and the two scroll
// bars 1029 (right) and 1030 (bottom), each 0 … 2048.
#include <QImage>
#include <QString>
#include <QWidget>

class CBalloonTip;
class QScrollBar;

class CToolPanel : public QWidget {
 public:
  static constexpr int kFirstButton = 1012;
  static constexpr int kLastButton = 1028;
  static constexpr int kScrollMax = 2048;

  explicit CToolPanel(QWidget* parent = nullptr);

  // The help of a button, empty for the two narrow ones without.
  static QString HelpText(int id);
  void SetStatus(const QString& text);
  const CBalloonTip& Balloon() const { return *m_balloon; }

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  CBalloonTip* m_balloon;
  QScrollBar* m_vertical;
  QScrollBar* m_horizontal;
  QString m_status;
};
