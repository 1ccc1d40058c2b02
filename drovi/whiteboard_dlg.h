#pragma once
// The whiteboard of the lecture recorder, with its camera overlay. Empty
// until its window is built.
#include <QWidget>

#include <string>

#include "drovi/cam_overlay_dlg.h"

class CMainDlg;

class CWhiteboardDlg : public QWidget {
 public:
  explicit CWhiteboardDlg(QWidget* parent = nullptr)
      : QWidget(parent, Qt::Window), m_camOverlay(this) {}

  void SetMainDlg(CMainDlg* main) { m_main = main; }
  CCamOverlayDlg* CamOverlay() { return &m_camOverlay; }

  int PageCount() const { return 0; }
  void SelectPage(int /*page*/) {}
  void InsertPicture(const std::string& /*path*/) {}
  void ImportHwp(const std::string& /*path*/) {}
  void ImportPowerPoint(const std::string& /*path*/) {}
  void ImportWord(const std::string& /*path*/) {}
  void ImportExcel(const std::string& /*path*/) {}
  void LoadBoard(const std::string& /*path*/) {}

 private:
  CMainDlg* m_main = nullptr;
  CCamOverlayDlg m_camOverlay;
};
