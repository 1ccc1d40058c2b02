#pragma once
// CLineWidthDlg: the whiteboard's pen-width popup, a list of the widths 1 to 9
// each drawn as a grey bar of its thickness. Choosing one tells the owner
// (kMsgLineWidthChosen, wParam the width) and hides the popup.
#include <QWidget>

class QListWidget;

class CLineWidthDlg : public QWidget {
 public:
  static constexpr int kItemHeight = 16;
  static constexpr int kWidths = 9;

  explicit CLineWidthDlg(QWidget* owner);

  // Shows the popup with its top-left corner at a global point, nothing chosen.
  void ShowAt(QPoint globalTopLeft);
  QListWidget* List() const { return m_list; }

 private:
  QWidget* m_owner;
  QListWidget* m_list;
};
