#pragma once
// The recording window that shows a movie while it is recorded, with its
// camera overlay. Empty until its page is built.
#include <QWidget>

#include "drovi/cam_overlay_dlg.h"

class CMainDlg;

class CRecordDlg : public QWidget {
 public:
  explicit CRecordDlg(QWidget* parent = nullptr)
      : QWidget(parent, Qt::Window), m_camOverlay(this) {}

  void SetMainDlg(CMainDlg* main) { m_main = main; }
  CCamOverlayDlg* CamOverlay() { return &m_camOverlay; }

 private:
  CMainDlg* m_main = nullptr;
  CCamOverlayDlg m_camOverlay;
};
