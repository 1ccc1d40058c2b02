#pragma once
// The whiteboard of the lecture recorder: the window the lecturer draws on,
// with its page tabs, scroll bars and camera overlay. What it shows is what
// the lecture records: it paints the board through the same frame producer
// the lecture's video thread uses, into a cached picture rendered after each
// change; a stroke in progress and a dragged selection frame are drawn over
// that picture without rendering the board again.
#include <QImage>
#include <QWidget>

#include <string>

#include "drovi/cam_overlay_dlg.h"
#include "drovi/whiteboard/board_editor.h"
#include "drovi/whiteboard/board_frame_producer.h"
#include "drovi/whiteboard/board_model.h"

class CMainDlg;
class QScrollBar;
class QTabBar;

class CWhiteboardDlg : public QWidget {
 public:
  explicit CWhiteboardDlg(QWidget* parent = nullptr);
  ~CWhiteboardDlg() override;

  void SetMainDlg(CMainDlg* main) { m_main = main; }
  CCamOverlayDlg* CamOverlay() { return &m_camOverlay; }
  CBoardModel& Model() { return m_model; }
  CBoardEditor& Editor() { return m_editor; }
  CBoardFrameProducer& Producer() { return m_producer; }

  int PageCount() const { return m_model.PageCount(); }
  // The page at index from 0 (the last one when index lies beyond), scrolled
  // to its top, its tab selected.
  void SelectPage(int page);
  void AddPage();
  void DeletePage();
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

  // Tools and commands on the selection (see CBoardEditor).
  void ChooseTool(uint32_t tool);
  void ChooseSelect();

  // The board's top edge in the window (the tab strip's bottom + 22) and the
  // board's area there.
  int BoardTop() const { return m_boardTop; }
  QRect BoardArea() const;
  QTabBar* Tabs() const { return m_tabs; }
  QScrollBar* VerticalBar() const { return m_vertical; }
  QScrollBar* HorizontalBar() const { return m_horizontal; }
  // The board as the window shows it, rendered after the last change.
  const QImage& BoardPicture() const { return m_board; }
  // Renders the board again and repaints.
  void Rerender();
  // How many times the board was rendered whole.
  int RenderCount() const { return m_renders; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  QPoint ToBoard(QPoint windowPoint) const;
  void RebuildTabs();
  void SyncScrollBars();
  void OnScrolled();
  void PaintStrokeSegment();
  void Layout();

  CMainDlg* m_main = nullptr;
  CBoardModel m_model;
  CBoardFrameProducer m_producer;
  CBoardEditor m_editor;
  QTabBar* m_tabs;
  QScrollBar* m_vertical;
  QScrollBar* m_horizontal;
  CCamOverlayDlg m_camOverlay;
  int m_boardTop = 0;
  QImage m_board;
  bool m_syncing = false;
  int m_renders = 0;
};
