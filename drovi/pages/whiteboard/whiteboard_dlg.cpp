/*
 * The whiteboard window: a toolbar row, a page tab bar, and the board image with scroll bars to
 * its right and below. m_model holds the pages, scroll and camera state under its lock. m_editor
 * turns mouse input and commands into model changes. m_producer renders the model into m_board,
 * which paintEvent draws at m_boardTop. Most changes end in Rerender, while camera and movie
 * frames only mark the image stale and post a repaint. Tabs and scroll bars are rebuilt from the
 * model, with m_syncing keeping their own signals from feeding back.
 */
#include "drovi/pages/whiteboard/whiteboard_dlg.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTabBar>
#include <QWheelEvent>

#include <optional>

#include "drovi/whiteboard/board_file.h"
#include "drovi/whiteboard/picture_shape.h"
#include "drovi/whiteboard/shape_painting.h"
#include "drovi/whiteboard/x11_screen_grabber.h"
#include "drovi/whiteboard/region_from_mask.h"
#include "drovi/pages/whiteboard/whiteboard_cursors.h"
#include "drovi/pages/whiteboard/whiteboard_input_string_dlg.h"
#include "drovi/pages/whiteboard/whiteboard_placement.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/user_messages.h"
#include "widgets/skin_panel_button.h"

namespace {

constexpr int kToolRowTop = CWhiteboardToolbar::kTop;
constexpr int kToolButtonSide = CWhiteboardToolbar::kSide;
constexpr int kScrollBarSide = 20;
constexpr int kTabGap = 22;
constexpr int kScrollLine = 10;
constexpr int kScrollPage = 50;

// Red goes in the low byte, then green, then blue: QColor(1, 2, 3) becomes 0x030201.
ColorRef RefOfQColor(const QColor& color) {
  return static_cast<ColorRef>(color.red()) | static_cast<ColorRef>(color.green()) << 8 |
         static_cast<ColorRef>(color.blue()) << 16;
}

// A null grabber falls back to the X11 grabber.
std::unique_ptr<IScreenGrabber> OrScreenGrabber(std::unique_ptr<IScreenGrabber> grabber) {
  if (grabber) return grabber;
  return std::make_unique<CX11ScreenGrabber>();
}

}  // namespace

CWhiteboardDlg::CWhiteboardDlg(QWidget* parent, std::unique_ptr<IScreenGrabber> grabber)
    : QWidget(parent, Qt::Window),
      m_producer(m_model, OrScreenGrabber(std::move(grabber))),
      m_editor(m_model),
      m_tabs(new QTabBar(this)),
      m_vertical(new QScrollBar(Qt::Vertical, this)),
      m_horizontal(new QScrollBar(Qt::Horizontal, this)),
      m_camOverlay(this),
      m_toolbar(this, [this](int id) { OnCommand(id); }),
      m_lineWidth(new CLineWidthDlg(this)) {
  setWindowTitle(QStringLiteral("화이트보드"));
  m_camOverlay.hide();
  // A camera frame only updates the model's camera picture and marks the board stale; the render
  // itself happens in the next paintEvent.
  m_camOverlay.SetFrameListener([this](int width, int height, const uint8_t* bits, size_t length) {
    if (m_model.SetCameraPicture(width, height, bits, length)) MarkStale();
  });
  m_camOverlay.SetMovedListener([this](const QRect& rect) {
    // The overlay reports window coordinates; shifting up by m_boardTop gives the board
    // coordinates the model uses.
    m_model.SetCamera(m_cameraShown, m_cameraRound, rect.translated(0, -m_boardTop));
    Rerender();
  });
  SyncPanelColors();
  m_tabs->setDrawBase(false);
  m_tabs->move(0, kToolRowTop + kToolButtonSide + 2);
  RebuildTabs();
  for (QScrollBar* bar : {m_vertical, m_horizontal}) {
    bar->setSingleStep(kScrollLine);
    bar->setPageStep(kScrollPage);
    connect(bar, &QScrollBar::valueChanged, this, [this] { OnScrolled(); });
  }
  connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
    // m_syncing filters out the currentChanged signals that RebuildTabs causes, and an index equal
    // to the model's current page does nothing.
    if (!m_syncing && index >= 0 && index != m_model.CurrentPageIndex()) SelectPage(index);
  });
  Layout();
  Rerender();
}

CWhiteboardDlg::~CWhiteboardDlg() {
  // A camera frame in flight must not reach the model while it goes.
  m_camOverlay.SetFrameListener(nullptr);
}

void CWhiteboardDlg::Layout() {
  const QSize board = m_model.BoardSize();
  m_tabs->adjustSize();
  // The board starts kTabGap pixels below the tab bar, and the scroll bars and window size all
  // follow from m_boardTop.
  m_boardTop = m_tabs->geometry().bottom() + 1 + kTabGap;
  m_vertical->setGeometry(board.width(), m_boardTop, kScrollBarSide, board.height());
  m_horizontal->setGeometry(0, m_boardTop + board.height(), board.width(), kScrollBarSide);
  // The window's size is fixed at the board plus one scroll-bar width on the right and at the
  // bottom.
  setFixedSize(board.width() + kScrollBarSide, m_boardTop + board.height() + kScrollBarSide);
  SyncScrollBars();
}

QRect CWhiteboardDlg::BoardArea() const { return QRect(QPoint(0, m_boardTop), m_model.BoardSize()); }

// Example: with m_boardTop 60 and scroll (0, 100), window point (10, 70) is board point (10, 110).
QPoint CWhiteboardDlg::ToBoard(QPoint windowPoint) const {
  return windowPoint + m_model.Scroll() - QPoint(0, m_boardTop);
}

void CWhiteboardDlg::Rerender() {
  m_producer.RenderBoard(m_board);
  ++m_renders;
  update();
}

void CWhiteboardDlg::RebuildTabs() {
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
  // Example: a board 600 pixels high can scroll from 0 to kBoardScrollExtent − 600, so the view's
  // bottom edge stops at kBoardScrollExtent.
  m_vertical->setRange(0, kBoardScrollExtent - board.height());
  m_horizontal->setRange(0, kBoardScrollExtent - board.width());
  m_vertical->setValue(scroll.y());
  m_horizontal->setValue(scroll.x());
  m_syncing = false;
}

void CWhiteboardDlg::OnScrolled() {
  // Values set by SyncScrollBars are ignored, so only the user's scrolling reaches the model.
  if (m_syncing) return;
  m_model.SetScroll(m_horizontal->value(), m_vertical->value());
  Rerender();
}

void CWhiteboardDlg::SelectPage(int page) {
  // After the model changes page, the tabs and scroll bars are brought back in line with it before
  // the render; AddPage and DeletePage follow the same order.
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
  unsetCursor();
  RebuildTabs();
  SyncScrollBars();
  Rerender();
}

void CWhiteboardDlg::ChooseTool(uint32_t tool) {
  m_editor.ChooseTool(tool);
  m_toolbar.ResetPanels();
  // The panels are reset after the editor takes the tool; the cursor follows the tool, and tools
  // without a cursor picture get the arrow.
  setCursor(ToolCursor(tool));
  Rerender();
}

void CWhiteboardDlg::ChooseSelect() {
  m_editor.ChooseSelect();
  unsetCursor();
  Rerender();
}

bool CWhiteboardDlg::LoadBoard(const std::string& path) {
  // Tabs, scroll bars and image are rebuilt even when the load fails.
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
  return path && SaveBoard(*path);
}

void CWhiteboardDlg::paintEvent(QPaintEvent*) {
  // exchange reads and clears the flag in one step, so a frame marked stale while this render runs
  // leaves the flag set for the next paint.
  if (m_stale.exchange(false)) {
    m_producer.RenderBoard(m_board);
    ++m_renders;
  }
  QPainter painter(this);
  painter.drawImage(QPoint(0, m_boardTop), m_board);
  // The rubber band is drawn over the finished image, under the model's lock, so a frame drag
  // repaints without a full render.
  if (m_editor.FrameDrag()) {
    auto lock = m_model.Lock();
    painter.translate(0, m_boardTop);
    m_model.Frame().DrawRubberBand(painter);
  }
}

// During a stroke only the newest segment is drawn straight into m_board in view coordinates, and
// only its box, grown by the pen width plus 2, is repainted. Example: from (10, 10) to (20, 15)
// with width 3 repaints (5, 5) to (25, 20), moved down by m_boardTop.
void CWhiteboardDlg::PaintStrokeSegment() {
  QPoint from;
  QPoint to;
  CGdiPen pen;
  if (!m_editor.LastStrokeSegment(from, to, pen)) return;
  const QPoint scroll = m_model.Scroll();
  {
    QPainter painter(&m_board);
    PaintLine(painter, from - scroll, to - scroll, pen);
  }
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
  // A left press on the board closes the width popup.
  m_lineWidth->hide();
  m_editor.Press(point);
  // A press that starts a frame drag skips the render, because the band is drawn in paintEvent.
  if (!m_editor.FrameDrag()) Rerender();
}

void CWhiteboardDlg::mouseMoveEvent(QMouseEvent* event) {
  const QPoint point = ToBoard(event->position().toPoint());
  // Without a drag, a move only picks the cursor: a resize or move cursor where the editor's hover
  // code returns one, otherwise the tool's cursor.
  if (!m_editor.Dragging()) {
    const int cursor = m_editor.Hover(point);
    switch (cursor) {
      case kCursorSizeWestEast: setCursor(Qt::SizeHorCursor); break;
      case kCursorSizeNorthSouth: setCursor(Qt::SizeVerCursor); break;
      case kCursorSizeAll: setCursor(Qt::SizeAllCursor); break;
      case kCursorSizeNorthwestSoutheast: setCursor(Qt::SizeFDiagCursor); break;
      case kCursorSizeNortheastSouthwest: setCursor(Qt::SizeBDiagCursor); break;
      default: setCursor(ToolCursor(m_editor.Tool())); break;
    }
    return;
  }
  // The editor's answer decides how much to repaint: the stroke segment, the whole window for the
  // band, a full render, or nothing.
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
  // A release that asks for text renders first, so the board is up to date behind the input
  // dialog; cancelling that dialog sets no text.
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
  // Each wheel event scrolls one kScrollLine whatever the size of the turn, toward the top for a
  // positive delta. SyncScrollBars then moves the bars without calling OnScrolled.
  m_model.SetScroll(scroll.x(), scroll.y() + (steps > 0 ? -kScrollLine : kScrollLine));
  SyncScrollBars();
  Rerender();
}


// Several marks before the next paint lead to a single render there.
void CWhiteboardDlg::MarkStale() {
  m_stale = true;
  m_repaint.Post();
}

void CWhiteboardDlg::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  // The producer's hole is given in screen coordinates, so in capture mode it has to follow the
  // window.
  if (m_capture) m_producer.MoveCaptureHole(ScreenHole());
}

bool CWhiteboardDlg::event(QEvent* event) {
  // Every user message is reported as handled; only the panel-release and line-width messages act
  // on it.
  if (event->type() == CUserMessageEvent::Type()) {
    const auto* message = static_cast<CUserMessageEvent*>(event);
    if (message->Message() == kMsgPanelReleased) OnCommand(static_cast<int>(message->WParam()));
    if (message->Message() == kMsgLineWidthChosen) {
      m_editor.SetPenWidth(static_cast<int>(message->WParam()));
      Rerender();
    }
    return true;
  }
  return QWidget::event(event);
}

void CWhiteboardDlg::OnCommand(int id) {
  // In capture mode only leaving capture and fill get through, and every other command is dropped.
  if (m_capture && id != kBoardLeaveCapture && id != kBoardFill) return;
  switch (id) {
    case kBoardOpen: OnOpen(); return;
    case kBoardSave: OnSaveBoard(); return;
    case kBoardAddPage: AddPage(); return;
    case kBoardDeletePage: DeletePage(); return;
    case kBoardPen: ChooseTool(kShapePen); return;
    case kBoardHighlighter: ChooseTool(kShapeHighlighter); return;
    case kBoardLine: ChooseTool(kShapeLine); return;
    case kBoardBox: ChooseTool(kShapeBox); return;
    case kBoardCircle: ChooseTool(kShapeEllipse); return;
    case kBoardText: ChooseTool(kShapeText); return;
    case kBoardFill:
      m_editor.FillSelected();
      m_toolbar.ResetPanels();
      Rerender();
      return;
    case kBoardPenColor: ChoosePenColor(); return;
    case kBoardFillColor: ChooseFillColor(); return;
    case kBoardPenWidth: ShowLineWidthPopup(); return;
    case kBoardFont: ChooseFont(); return;
    case kBoardSelect: ChooseSelect(); return;
    case kBoardDelete:
      m_editor.HideSelected();
      Rerender();
      return;
    case kBoardHideAllButPictures:
      m_editor.HideAllButPictures();
      Rerender();
      return;
    case kBoardCapture: EnterCaptureMode(); return;
    case kBoardLeaveCapture: LeaveCaptureMode(); return;
    default: return;
  }
}

void CWhiteboardDlg::SyncPanelColors() {
  CShapeStyle style;
  {
    auto lock = m_model.Lock();
    style = m_model.Style();
  }
  // The highlighter's panel colour comes from the editor, not from the model's style.
  m_toolbar.SetPanelColors(QColorOfRef(style.penColor), QColorOfRef(m_editor.HighlighterColor()),
                           QColorOfRef(style.fillColor));
}

void CWhiteboardDlg::ChoosePenColor() {
  // The current colour, read under the lock, seeds the colour dialog; cancelling the dialog
  // changes nothing.
  QColor initial;
  {
    auto lock = m_model.Lock();
    initial = QColorOfRef(m_model.Style().penColor);
  }
  const std::optional<QColor> color = ShowColorDialog(initial);
  if (!color) return;
  m_editor.SetPenColor(RefOfQColor(*color));
  SyncPanelColors();
  Rerender();
}

void CWhiteboardDlg::ChooseFillColor() {
  QColor initial;
  {
    auto lock = m_model.Lock();
    initial = QColorOfRef(m_model.Style().fillColor);
  }
  const std::optional<QColor> color = ShowColorDialog(initial);
  if (!color) return;
  m_editor.SetFillColor(RefOfQColor(*color));
  SyncPanelColors();
  Rerender();
}

void CWhiteboardDlg::ChooseFont() {
  QFont initial;
  {
    auto lock = m_model.Lock();
    initial = m_model.Style().font.ToQFont();
  }
  const std::optional<QFont> font = ShowFontDialog(initial);
  if (!font) return;
  m_editor.SetFont(CLogFont::FromQFont(*font));
  Rerender();
}

void CWhiteboardDlg::ShowLineWidthPopup() {
  // The popup opens just below the pen-width button, in screen coordinates.
  const QAbstractButton* button = m_toolbar.Button(kBoardPenWidth);
  m_lineWidth->ShowAt(button->mapToGlobal(QPoint(0, button->height())));
}

bool CWhiteboardDlg::InsertPicture(const std::string& path) {
  // The camera overlay is hidden while the picture goes in; PlaceCamera at the end shows it again
  // if m_cameraShown is set.
  m_camOverlay.hide();
  // Decoded before the board is locked: the lecture's frame capture reads it.
  auto picture = std::make_unique<CPictureShape>();
  bool added = picture->LoadFile(path);
  if (added) {
    auto lock = m_model.Lock();
    m_model.CurrentPage().AddPicture(std::move(picture));
    m_model.SetChanged(true);
  }
  if (!added) ShowMessageBox("그림 파일을 읽을 수 없습니다.", kMessageTitle, MB_OK | MB_ICONEXCLAMATION);
  Rerender();
  PlaceCamera();
  return added;
}

bool CWhiteboardDlg::AddPicturePage(const std::string& path) {
  auto page = std::make_unique<CShapeList>();
  // A file that does not load returns false before the model is touched.
  if (!page->AddPicture(path)) return false;
  std::vector<std::unique_ptr<CShapeList>> pages;
  pages.push_back(std::move(page));
  // The new page goes after the existing ones; AfterPagesChanged does not select it.
  m_model.AppendPages(std::move(pages));
  AfterPagesChanged();
  return true;
}

bool CWhiteboardDlg::AddPicturePage(const QImage& picture) {
  if (picture.isNull()) return false;
  auto page = std::make_unique<CShapeList>();
  // The blank picture is sized to the image, and the image, converted to 32-bit RGB, is copied
  // into its bottom-up BGR buffer at the picture's stride.
  CPictureShape* shape = page->AddBlankPicture(picture.width(), picture.height());
  if (!shape) return false;
  CopyToBottomUpBgr(picture.convertToFormat(QImage::Format_RGB32), shape->Image().Bits(),
                    static_cast<size_t>(shape->Image().Stride()));
  std::vector<std::unique_ptr<CShapeList>> pages;
  pages.push_back(std::move(page));
  m_model.AppendPages(std::move(pages));
  AfterPagesChanged();
  return true;
}

void CWhiteboardDlg::AfterPagesChanged() {
  RebuildTabs();
  SyncScrollBars();
  Rerender();
}

void CWhiteboardDlg::Import(const std::string& path, EDocumentKind kind) {
  const DocumentImportHandler& handler = CurrentDocumentImportHandler();
  if (!handler) {
    ShowMessageBox("문서를 불러올 수 없습니다.", kMessageTitle, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  handler(*this, path, kind);
  // The tabs, scroll bars and image are refreshed even when the handler added nothing.
  AfterPagesChanged();
}

void CWhiteboardDlg::ImportHwp(const std::string& path) { Import(path, EDocumentKind::Hwp); }
void CWhiteboardDlg::ImportPowerPoint(const std::string& path) { Import(path, EDocumentKind::PowerPoint); }
void CWhiteboardDlg::ImportWord(const std::string& path) { Import(path, EDocumentKind::Word); }
void CWhiteboardDlg::ImportExcel(const std::string& path) { Import(path, EDocumentKind::Excel); }

bool CWhiteboardDlg::OnOpen() {
  FileDialogRequest request;
  request.filter = kBoardOpenFilter;
  const std::optional<std::string> path = ShowFileDialog(request);
  return path && OpenFile(*path);
}

bool CWhiteboardDlg::OpenFile(const std::string& path) {
  // before is the index the first new page will get. The imports return no result, so a change in
  // the page count is the only sign that something was added.
  const int before = PageCount();
  switch (BoardOpenKindOfPath(path)) {
    // A picture goes on the current page and returns at once, without changing page.
    case EBoardOpenKind::kPicture: return InsertPicture(path);
    case EBoardOpenKind::kWord: ImportWord(path); break;
    case EBoardOpenKind::kExcel: ImportExcel(path); break;
    case EBoardOpenKind::kPowerPoint: ImportPowerPoint(path); break;
    case EBoardOpenKind::kHwp: ImportHwp(path); break;
    case EBoardOpenKind::kBoard:
      if (!LoadBoard(path)) return false;
      break;
    case EBoardOpenKind::kUnknown:
      ShowMessageBox("화이트보드에서 열 수 없는 파일 형식입니다.", kMessageTitle, MB_OK | MB_ICONEXCLAMATION);
      return false;
  }
  // Any kind that leaves the page count unchanged returns false and keeps the current page.
  if (PageCount() == before) return false;
  SelectPage(before);
  return true;
}

void CWhiteboardDlg::SetBoardSize(int width, int height) {
  m_model.SetBoardSize(width, height);
  // Layout resizes the window and scroll bars for the new board, and then the camera is placed
  // against the new board.
  Layout();
  PlaceCamera();
  Rerender();
}

void CWhiteboardDlg::StartRecording() { m_producer.StartRecording(); }

bool CWhiteboardDlg::SetMovieFrame(int width, int height, const uint8_t* bits, size_t length) {
  // The image is marked stale even when the model rejects the frame; the return value reports
  // whether it was set.
  const bool set = m_model.SetMovieFrame(width, height, bits, length);
  MarkStale();
  return set;
}

void CWhiteboardDlg::ClearMovieFrame() {
  m_model.ClearMovieFrame();
  MarkStale();
}

const std::vector<uint8_t>& CWhiteboardDlg::CaptureFrame() { return m_producer.CaptureFrame(); }

void CWhiteboardDlg::ShowCamera(bool shown) {
  // Each camera setter stores its value and lets PlaceCamera rebuild the overlay, tell the model
  // and re-render.
  m_cameraShown = shown;
  PlaceCamera();
}

void CWhiteboardDlg::SetCameraSizeCode(int code) {
  m_cameraSizeCode = code;
  PlaceCamera();
}

void CWhiteboardDlg::SetCameraRound(bool round) {
  m_cameraRound = round;
  PlaceCamera();
}

void CWhiteboardDlg::SetCameraPosition(int code) {
  m_cameraPosition = code;
  PlaceCamera();
}

QRect CWhiteboardDlg::CameraPlacement(int sizeCode, int positionCode) const {
  return CameraOverlayPlacement(m_boardTop, m_model.BoardSize(), CameraOverlaySize(sizeCode), positionCode);
}

void CWhiteboardDlg::PlaceCamera() {
  const QRect rect = CameraPlacement(m_cameraSizeCode, m_cameraPosition);
  m_camOverlay.move(rect.topLeft());
  // The overlay is resized only when its size changed. QRect's right() and bottom() are inclusive,
  // so +1 gives the edges just past the rectangle.
  if (m_camOverlay.DisplaySize() != rect.size()) m_camOverlay.Resize(rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1);
  if (m_cameraRound)
    m_camOverlay.SetRoundShape(0, 0, rect.width(), rect.height());
  else
    m_camOverlay.SetSquareShape();
  m_camOverlay.setVisible(m_cameraShown);
  // The model receives the overlay's own position in board coordinates, so the rendered board
  // shows the camera where the overlay sits.
  m_model.SetCamera(m_cameraShown, m_cameraRound, m_camOverlay.GetPositionInParent().translated(0, -m_boardTop));
  Rerender();
}

// The board area in screen coordinates, which is the part of the screen the producer captures in
// capture mode.
QRect CWhiteboardDlg::ScreenHole() const {
  const QRect hole = BoardArea();
  return QRect(mapToGlobal(hole.topLeft()), hole.size());
}

// Entering capture mode clears the tool, hands the board's screen rectangle to the producer and
// masks the window to CaptureModeRegion; a second call does nothing.
void CWhiteboardDlg::EnterCaptureMode() {
  if (m_capture) return;
  m_capture = true;
  m_editor.ChooseTool(0);
  unsetCursor();
  m_toolbar.SetCaptureMode(true);
  m_producer.EnterCaptureMode(ScreenHole());
  setMask(CaptureModeRegion(size(), BoardArea()));
  Rerender();
}

void CWhiteboardDlg::LeaveCaptureMode() {
  if (!m_capture) return;
  m_capture = false;
  m_toolbar.SetCaptureMode(false);
  clearMask();
  m_producer.LeaveCaptureMode();
  // Leaving capture mode clears the tool again and marks the model unchanged after the final
  // render.
  m_editor.ChooseTool(0);
  unsetCursor();
  Rerender();
  m_model.SetChanged(false);
}
