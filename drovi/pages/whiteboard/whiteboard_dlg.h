#pragma once
// The whiteboard of the lecture recorder: the window the lecturer draws on,
// with its page tabs, scroll bars and camera overlay. What it shows is what
// the lecture records: it paints the board through the same frame producer
// the lecture's video thread uses, into a cached picture rendered after each
// change; a stroke in progress and a dragged selection frame are drawn over
// that picture without rendering the board again.
#include <QImage>
#include <QWidget>

#include <atomic>
#include <cstddef>
#include <memory>
#include <cstdint>
#include <string>
#include <vector>

#include "drovi/pages/cam_overlay_dlg.h"
#include "drovi/pages/whiteboard/line_width_dlg.h"
#include "drovi/pages/repaint_poster.h"
#include "drovi/whiteboard/document_import_handler.h"
#include "drovi/pages/whiteboard/whiteboard_toolbar.h"
#include "drovi/whiteboard/board_editor.h"
#include "drovi/whiteboard/board_frame_producer.h"
#include "drovi/whiteboard/board_model.h"

class IDroviWindow;
class QScrollBar;
class QTabBar;

class CWhiteboardDlg : public QWidget {
 public:
  // grabber reads the screen under the hole in capture mode; null for the
  // X server's own.
  explicit CWhiteboardDlg(QWidget* parent = nullptr, std::unique_ptr<IScreenGrabber> grabber = nullptr);
  ~CWhiteboardDlg() override;

  void SetMainWindow(IDroviWindow* main) { m_main = main; }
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
  // A picture file (BMP, JPEG, GIF) onto the current page at (0, 0); a file
  // that does not load adds nothing and a box says so. The camera overlay is
  // hidden meanwhile and placed again.
  bool InsertPicture(const std::string& path);
  // A new last page holding one picture at (0, 0), current; false (and no
  // page) when the file does not load or the picture is empty.
  bool AddPicturePage(const std::string& path);
  bool AddPicturePage(const QImage& picture);
  // The documents go to the handler the converter registered (see
  // document_import_handler.h); without one a box says so.
  void ImportHwp(const std::string& path);
  void ImportPowerPoint(const std::string& path);
  void ImportWord(const std::string& path);
  void ImportExcel(const std::string& path);
  // The open button: asks for a file, then OpenFile.
  bool OnOpen();
  // Dispatch by the upper-cased extension: GIF, JPG, BMP → InsertPicture; DOC(X),
  // XLS(X), PPT(X), HWP → the imports; QMR → LoadBoard; then the first page
  // the file added (the former page count) becomes current. False for another
  // extension (a box says so) or when the file could not be read.
  bool OpenFile(const std::string& path);

  // The board's size, each side kept within 1 … 1024; the window, scroll bars
  // and overlay follow. The recorded frame stays 640 × 480.
  void SetBoardSize(int width, int height);
  // A lecture starts: recording and changed flags on.
  void StartRecording();
  // The playing movie's frame (24-bit bottom-up rows padded to four bytes),
  // from any thread; the board repaints on the UI thread.
  bool SetMovieFrame(int width, int height, const uint8_t* bits, size_t length);
  void ClearMovieFrame();
  // The recorded frame (see CBoardFrameProducer::CaptureFrame); one caller
  // thread at a time.
  const std::vector<uint8_t>& CaptureFrame();

  // The camera overlay: shown or hidden, size code 0/1/2 (160 × 120,
  // 320 × 240, 640 × 480), round or square, position code 0–8 (left, centre,
  // right in the top, middle and bottom rows of the board). Each change places
  // it again and hands its rectangle to the model.
  void ShowCamera(bool shown);
  void SetCameraSizeCode(int code);
  void SetCameraRound(bool round);
  void SetCameraPosition(int code);
  bool CameraShown() const { return m_cameraShown; }
  // The overlay's rectangle for a size code and position code on this board.
  QRect CameraPlacement(int sizeCode, int positionCode) const;

  // Capture mode (the capture and board buttons).
  void EnterCaptureMode();
  void LeaveCaptureMode();
  bool InCaptureMode() const { return m_capture; }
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
  // A toolbar command by its button id (see EBoardCommand).
  void OnCommand(int id);
  CWhiteboardToolbar& Toolbar() { return m_toolbar; }
  CLineWidthDlg* LineWidthPopup() const { return m_lineWidth; }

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
  void moveEvent(QMoveEvent* event) override;
  bool event(QEvent* event) override;

 private:
  QPoint ToBoard(QPoint windowPoint) const;
  void RebuildTabs();
  void SyncScrollBars();
  void OnScrolled();
  void PaintStrokeSegment();
  void Layout();
  void Import(const std::string& path, EDocumentKind kind);
  void AfterPagesChanged();
  void PlaceCamera();
  QRect ScreenHole() const;
  void ChoosePenColor();
  void ChooseFillColor();
  void ChooseFont();
  void ShowLineWidthPopup();
  void SyncPanelColors();
  // From any thread: the board is rendered again before the next paint.
  void MarkStale();

  IDroviWindow* m_main = nullptr;
  CBoardModel m_model;
  CBoardFrameProducer m_producer;
  CBoardEditor m_editor;
  QTabBar* m_tabs;
  QScrollBar* m_vertical;
  QScrollBar* m_horizontal;
  CCamOverlayDlg m_camOverlay;
  CWhiteboardToolbar m_toolbar;
  CLineWidthDlg* m_lineWidth;
  CRepaintPoster m_repaint{this};
  std::atomic<bool> m_stale{false};
  int m_boardTop = 0;
  QImage m_board;
  bool m_syncing = false;
  int m_renders = 0;
  bool m_cameraShown = false;
  bool m_cameraRound = false;
  int m_cameraSizeCode = 1;
  int m_cameraPosition = 0;
  bool m_capture = false;
};
