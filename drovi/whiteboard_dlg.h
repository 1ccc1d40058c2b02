#pragma once
// The whiteboard of the lecture recorder, with its camera overlay and its
// board (pages of shapes). Its window is not built yet; the board, its pages
// and its board files are.
#include <QWidget>

#include <string>

#include "drovi/cam_overlay_dlg.h"
#include "drovi/whiteboard/board_model.h"

class CMainDlg;

class CWhiteboardDlg : public QWidget {
 public:
  explicit CWhiteboardDlg(QWidget* parent = nullptr)
      : QWidget(parent, Qt::Window), m_camOverlay(this) {}

  void SetMainDlg(CMainDlg* main) { m_main = main; }
  CCamOverlayDlg* CamOverlay() { return &m_camOverlay; }
  CBoardModel& Model() { return m_model; }

  int PageCount() const { return m_model.PageCount(); }
  // The page at index from 0 (the last one when index lies beyond).
  void SelectPage(int page) { m_model.SelectPage(page); }
  void InsertPicture(const std::string& /*path*/) {}
  void ImportHwp(const std::string& /*path*/) {}
  void ImportPowerPoint(const std::string& /*path*/) {}
  void ImportWord(const std::string& /*path*/) {}
  void ImportExcel(const std::string& /*path*/) {}
  // Appends the pages of a board file; a file that cannot be read whole
  // changes nothing and a box says why.
  bool LoadBoard(const std::string& path);
  // Writes every page into path, replacing the file whole; a box says why
  // when it fails.
  bool SaveBoard(const std::string& path);
  // The save button: asks for a name ("save.qmr", asking before replacing a
  // file), then SaveBoard. False when cancelled or when the save failed.
  bool OnSaveBoard();

 private:
  CMainDlg* m_main = nullptr;
  CCamOverlayDlg m_camOverlay;
  CBoardModel m_model;
};
