/*
 * Runs the whiteboard window. The constructor places the tab strip, scroll bars and board area,
 * then renders the board once into m_board. Each command forwards to the editor or model, then
 * brings the tabs and scroll bars back in line with the model and renders the board again.
 * paintEvent only copies m_board, plus the rubber band during a frame drag. A stroke in progress
 * is painted straight into m_board one segment at a time. m_syncing marks changes the window makes
 * to its own tabs and bars, so their signals do not feed back into the model.
 */
#include "drovi/whiteboard_dlg.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTabBar>
#include <QWheelEvent>

#include <optional>

#include "drovi/whiteboard/board_file.h"
#include "drovi/whiteboard_input_string_dlg.h"
#include "platform/file_dialog.h"

namespace {

constexpr int kToolRowTop = 2;
constexpr int kToolButtonSide = 30;
constexpr int kScrollBarSide = 20;
constexpr int kTabGap = 22;
constexpr int kScrollLine = 10;
constexpr int kScrollPage = 50;

}  // namespace

// Members are built in declaration order, so m_model exists before the producer and editor that
// bind to it; it must stay declared first.
CWhiteboardDlg::CWhiteboardDlg(QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_producer(m_model, nullptr),
      m_editor(m_model),
      m_tabs(new QTabBar(this)),
      m_vertical(new QScrollBar(Qt::Vertical, this)),
      m_horizontal(new QScrollBar(Qt::Horizontal, this)),
      m_camOverlay(this) {
  setWindowTitle(QStringLiteral("화이트보드"));
  m_camOverlay.hide();
  m_tabs->setDrawBase(false);
  // The tab strip sits just below the tool row: 2 + 30 + 2 = 34 pixels down.
  m_tabs->move(0, kToolRowTop + kToolButtonSide + 2);
  // Tabs are built before Layout because Layout measures the tab strip.
  RebuildTabs();
  for (QScrollBar* bar : {m_vertical, m_horizontal}) {
    bar->setSingleStep(kScrollLine);
    bar->setPageStep(kScrollPage);
    connect(bar, &QScrollBar::valueChanged, this, [this] { OnScrolled(); });
  }
  connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
    // Ignores tab changes the window makes itself, the -1 index sent when the strip empties, and
    // reselecting the current page.
    if (!m_syncing && index >= 0 && index != m_model.CurrentPageIndex()) SelectPage(index);
  });
  Layout();
  Rerender();
}

CWhiteboardDlg::~CWhiteboardDlg() = default;

void CWhiteboardDlg::Layout() {
  const QSize board = m_model.BoardSize();
  m_tabs->adjustSize();
  // For example, a tab strip ending at y = 60 puts the board top at 83.
  m_boardTop = m_tabs->geometry().bottom() + 1 + kTabGap;
  // The scroll bars sit outside the board, to its right and below it, so they never cover it.
  m_vertical->setGeometry(board.width(), m_boardTop, kScrollBarSide, board.height());
  m_horizontal->setGeometry(0, m_boardTop + board.height(), board.width(), kScrollBarSide);
  // The window is fixed to the board plus one bar width on each axis.
  setFixedSize(board.width() + kScrollBarSide, m_boardTop + board.height() + kScrollBarSide);
  SyncScrollBars();
}

QRect CWhiteboardDlg::BoardArea() const { return QRect(QPoint(0, m_boardTop), m_model.BoardSize()); }

QPoint CWhiteboardDlg::ToBoard(QPoint windowPoint) const {
  // Window (100, 120) with board top 80 and scroll (0, 300) maps to board point (100, 340).
  return windowPoint + m_model.Scroll() - QPoint(0, m_boardTop);
}

void CWhiteboardDlg::Rerender() {
  m_producer.RenderBoard(m_board);
  ++m_renders;
  update();
}

void CWhiteboardDlg::RebuildTabs() {
  // removeTab and addTab fire currentChanged, which must not select pages while the strip is
  // rebuilt.
  m_syncing = true;
  while (m_tabs->count() > 0) m_tabs->removeTab(m_tabs->count() - 1);
  const int pages = m_model.PageCount();
  for (int page = 0; page < pages; ++page) m_tabs->addTab(QStringLiteral("페이지%1").arg(page + 1));
  m_tabs->setCurrentIndex(m_model.CurrentPageIndex());
  m_tabs->adjustSize();
  m_syncing = false;
}

void CWhiteboardDlg::SyncScrollBars() {
  m_syncing = true;
  const QSize board = m_model.BoardSize();
  const QPoint scroll = m_model.Scroll();
  // The largest scroll value is the extent less the visible side, so the view's far edge stops at
  // kBoardScrollExtent.
  m_vertical->setRange(0, kBoardScrollExtent - board.height());
  m_horizontal->setRange(0, kBoardScrollExtent - board.width());
  m_vertical->setValue(scroll.y());
  m_horizontal->setValue(scroll.x());
  m_syncing = false;
}

void CWhiteboardDlg::OnScrolled() {
  // Values set by SyncScrollBars are already in the model.
  if (m_syncing) return;
  m_model.SetScroll(m_horizontal->value(), m_vertical->value());
  Rerender();
}

void CWhiteboardDlg::SelectPage(int page) {
  m_model.SelectPage(page);
  RebuildTabs();
  SyncScrollBars();
  Rerender();
}

void CWhiteboardDlg::AddPage() {
  m_editor.AddPage();
  RebuildTabs();
  SyncScrollBars();
  Rerender();
}

void CWhiteboardDlg::DeletePage() {
  m_editor.DeletePage();
  // Drops any handle cursor left from hovering over the deleted page.
  unsetCursor();
  RebuildTabs();
  SyncScrollBars();
  Rerender();
}

void CWhiteboardDlg::ChooseTool(uint32_t tool) {
  m_editor.ChooseTool(tool);
  Rerender();
}

void CWhiteboardDlg::ChooseSelect() {
  m_editor.ChooseSelect();
  unsetCursor();
  Rerender();
}

bool CWhiteboardDlg::LoadBoard(const std::string& path) {
  // The tabs, bars and picture are refreshed even when loading fails.
  const bool loaded = LoadBoardFile(m_model, path);
  RebuildTabs();
  SyncScrollBars();
  Rerender();
  return loaded;
}

bool CWhiteboardDlg::SaveBoard(const std::string& path) { return SaveBoardFile(m_model, path); }

bool CWhiteboardDlg::OnSaveBoard() {
  FileDialogRequest request;
  request.save = true;
  request.filter = kBoardFileFilter;
  request.defaultExtension = kBoardFileExtension;
  request.fileName = kBoardFileDefaultName;
  request.confirmOverwrite = true;
  const std::optional<std::string> path = ShowFileDialog(request);
  // A cancelled dialog returns false without saving.
  return path && SaveBoard(*path);
}

void CWhiteboardDlg::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(QPoint(0, m_boardTop), m_board);
  if (m_editor.FrameDrag()) {
    // The frame is read from the model under its lock, and the lock lasts until the end of this
    // block.
    auto lock = m_model.Lock();
    // DrawRubberBand already subtracts the scroll; this moves the result down into the board area.
    painter.translate(0, m_boardTop);
    m_model.Frame().DrawRubberBand(painter);
  }
}

void CWhiteboardDlg::PaintStrokeSegment() {
  QPoint from;
  QPoint to;
  CGdiPen pen;
  if (!m_editor.LastStrokeSegment(from, to, pen)) return;
  const QPoint scroll = m_model.Scroll();
  {
    QPainter painter(&m_board);
    // Only the newest segment is painted, into the cached picture, instead of rendering the board
    // again.
    PaintLine(painter, from - scroll, to - scroll, pen);
  }
  // The repainted area is the segment's bounding box, widened by the pen width plus 2 and moved
  // down to the board's place in the window. For a pen of width 3, it grows by 5 on each side.
  const int reach = pen.width + 2;
  update(QRect(from - scroll, to - scroll).normalized().adjusted(-reach, -reach, reach, reach).translated(0, m_boardTop));
}

void CWhiteboardDlg::mousePressEvent(QMouseEvent* event) {
  const QPoint point = ToBoard(event->position().toPoint());
  if (event->button() == Qt::RightButton) {
    m_editor.RightPress();
    unsetCursor();
    Rerender();
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  m_editor.Press(point);
  // During a frame drag the cached picture stays, and only the rubber band is redrawn over it.
  if (!m_editor.FrameDrag()) Rerender();
}

void CWhiteboardDlg::mouseMoveEvent(QMouseEvent* event) {
  const QPoint point = ToBoard(event->position().toPoint());
  // Without a drag, the mouse only picks the cursor for the handle under it.
  if (!m_editor.Dragging()) {
    const int cursor = m_editor.Hover(point);
    switch (cursor) {
      case kCursorSizeWestEast: setCursor(Qt::SizeHorCursor); break;
      case kCursorSizeNorthSouth: setCursor(Qt::SizeVerCursor); break;
      case kCursorSizeAll: setCursor(Qt::SizeAllCursor); break;
      case kCursorSizeNorthwestSoutheast: setCursor(Qt::SizeFDiagCursor); break;
      case kCursorSizeNortheastSouthwest: setCursor(Qt::SizeBDiagCursor); break;
      default: unsetCursor(); break;
    }
    return;
  }
  // The editor says how much of the window the move changed.
  switch (m_editor.Move(point)) {
    case EBoardRepaint::kStroke: PaintStrokeSegment(); break;
    case EBoardRepaint::kRubberBand: update(); break;
    case EBoardRepaint::kFull: Rerender(); break;
    case EBoardRepaint::kNone: break;
  }
}

void CWhiteboardDlg::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint point = ToBoard(event->position().toPoint());
  // The board is rendered before the text box opens so that the box shows over the current board.
  // The board is rendered again after the text is set.
  if (m_editor.Release(point)) {
    Rerender();
    if (const std::optional<std::string> text = CInputStringDlg::Ask(this)) m_editor.SetText(*text);
  }
  Rerender();
}

void CWhiteboardDlg::wheelEvent(QWheelEvent* event) {
  const int steps = event->angleDelta().y();
  if (steps == 0) return;
  const QPoint scroll = m_model.Scroll();
  // Each wheel event scrolls one line, up when turned away from the user, whatever its size.
  m_model.SetScroll(scroll.x(), scroll.y() + (steps > 0 ? -kScrollLine : kScrollLine));
  SyncScrollBars();
  Rerender();
}

bool CWhiteboardDlg::InsertPicture(const std::string&) { return false; }
bool CWhiteboardDlg::AddPicturePage(const std::string&) { return false; }
bool CWhiteboardDlg::AddPicturePage(const QImage&) { return false; }
void CWhiteboardDlg::ImportHwp(const std::string&) {}
void CWhiteboardDlg::ImportPowerPoint(const std::string&) {}
void CWhiteboardDlg::ImportWord(const std::string&) {}
void CWhiteboardDlg::ImportExcel(const std::string&) {}
bool CWhiteboardDlg::OnOpen() { return false; }
bool CWhiteboardDlg::OpenFile(const std::string&) { return false; }
void CWhiteboardDlg::SetBoardSize(int, int) {}
void CWhiteboardDlg::StartRecording() { m_producer.StartRecording(); }
bool CWhiteboardDlg::SetMovieFrame(int width, int height, const uint8_t* bits, size_t length) {
  return m_model.SetMovieFrame(width, height, bits, length);
}
void CWhiteboardDlg::ClearMovieFrame() { m_model.ClearMovieFrame(); }
const std::vector<uint8_t>& CWhiteboardDlg::CaptureFrame() { return m_producer.CaptureFrame(); }
void CWhiteboardDlg::ShowCamera(bool) {}
void CWhiteboardDlg::SetCameraSizeCode(int) {}
void CWhiteboardDlg::SetCameraRound(bool) {}
void CWhiteboardDlg::SetCameraPosition(int) {}
QRect CWhiteboardDlg::CameraPlacement(int, int) const { return {}; }
void CWhiteboardDlg::EnterCaptureMode() {}
void CWhiteboardDlg::LeaveCaptureMode() {}
