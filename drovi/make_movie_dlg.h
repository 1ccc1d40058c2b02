#pragma once
// The make-movie page: the start of the making side, choosing between
// recording a movie and recording a lecture. Empty until its page is built.
#include <QWidget>

class CMainDlg;

class CMakeMovieDlg : public QWidget {
 public:
  using QWidget::QWidget;

  void SetMainDlg(CMainDlg* main) { m_main = main; }

 private:
  CMainDlg* m_main = nullptr;
};
