// The whiteboard window's commands: open dispatch by extension with stand-in
// document handlers, picture pages, the board size, the camera overlay's
// placement, capture mode, the width popup and the colour and font dialogs.
#include "drovi/pages/whiteboard/whiteboard_dlg.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "drovi/whiteboard/board_file.h"
#include "drovi/whiteboard/document_import_handler.h"
#include "drovi/whiteboard/picture_shape.h"
#include "drovi/whiteboard/region_from_mask.h"
#include "drovi/whiteboard/text_caption.h"
#include "tests/drovi/whiteboard/board_frame_test_support.h"
#include "tests/support/event_loop.h"
#include "tests/support/file_dialog_recorder.h"
#include "tests/support/message_box_recorder.h"
#include "widgets/skin_panel_button.h"

namespace {

// Installs a stand-in document converter that notes each call and adds one
// page holding a 50 × 40 picture; the previous handler comes back after.
class StandInImports {
 public:
  StandInImports() {
    // Each call records its path and kind, then appends one 50 × 40 blue picture page, so every
    // import raises the page count by exactly one.
    SetDocumentImportHandler([this](CWhiteboardDlg& board, const std::string& path, EDocumentKind kind) {
      calls.push_back({path, kind});
      QImage page(50, 40, QImage::Format_RGB32);
      page.fill(Qt::blue);
      board.AddPicturePage(page);
    });
  }
  // Setting the handler to null leaves no converter registered, the state the report.doc case in
  // FilesItCannotTakeChangeNothingAndSayWhy expects.
  ~StandInImports() { SetDocumentImportHandler(nullptr); }

  struct Call {
    std::string path;
    EDocumentKind kind;
  };
  std::vector<Call> calls;
};

class WhiteboardWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // The ASSERT stops the test if the temporary folder could not be made.
    ASSERT_TRUE(folder.isValid());
    board.show();
  }
  // Only builds a path inside the temporary folder; the file need not exist.
  std::string PathOf(const char* name) const { return QDir(folder.path()).filePath(QString::fromUtf8(name)).toStdString(); }
  // A 30 × 20 red picture; GIF (which Qt does not write) as a 1 × 1 file.
  std::string SavePicture(const char* name, const char* format) const {
    const std::string path = PathOf(name);
    if (std::string(format) == "GIF") {
      static const char kGif[] =
          "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;";
      QFile file(QString::fromStdString(path));
      EXPECT_TRUE(file.open(QIODevice::WriteOnly));
      // sizeof counts the literal's closing NUL, so one byte less is written.
      file.write(kGif, sizeof kGif - 1);
      return path;
    }
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // A failed save is reported, but the path is still returned, so the later open fails visibly.
    EXPECT_TRUE(picture.save(QString::fromStdString(path), format));
    return path;
  }
  size_t ShapesOnPage(int page) {
    auto lock = board.Model().Lock();
    return board.Model().Page(page).Count();
  }
  void Press(int id) {
    QAbstractButton* button = board.Toolbar().Button(id);
    ASSERT_NE(button, nullptr);
    // Calls OnCommand directly after checking that the button exists, without a mouse click going
    // through the event queue.
    board.OnCommand(id);
  }

  QTemporaryDir folder;
  CWhiteboardDlg board{nullptr, std::make_unique<CSolidGrabber>(QColor(0, 200, 0))};
};

// Every captioned tool button is wide enough for its caption, side by side.
TEST_F(WhiteboardWindow, ToolCaptionsAreNeverClipped) {
  int right = 0;
  for (QAbstractButton* button : board.findChildren<QAbstractButton*>()) {
    // Only captioned buttons that are direct children of the board and sit no lower than kTop are
    // checked, that is, the toolbar row. Each caption's advance plus 4 pixels must fit the
    // button's width.
    if (button->text().isEmpty() || button->parentWidget() != &board || button->y() > CWhiteboardToolbar::kTop) continue;
    SCOPED_TRACE(button->text().toStdString());
    EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()) + 4, button->width());
    right = std::max(right, button->geometry().right());
  }
  EXPECT_GT(right, 0);
  // The capture and leave-capture buttons share one place; the capture test shows that only one of
  // them is visible at a time.
  EXPECT_EQ(board.Toolbar().Button(kBoardCapture)->geometry(), board.Toolbar().Button(kBoardLeaveCapture)->geometry());
}

TEST_F(WhiteboardWindow, OpenDispatchesByExtensionInEitherCase) {
  struct Case {
    const char* name;
    bool document;
    EDocumentKind kind;
  };
  const Case cases[] = {
      {"a.doc", true, EDocumentKind::Word},        {"b.DOCX", true, EDocumentKind::Word},
      {"c.Xls", true, EDocumentKind::Excel},       {"d.xlsx", true, EDocumentKind::Excel},
      {"e.ppt", true, EDocumentKind::PowerPoint},  {"f.PpTx", true, EDocumentKind::PowerPoint},
      {"g.HWP", true, EDocumentKind::Hwp},
  };
  StandInImports imports;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int before = board.PageCount();
    ASSERT_TRUE(board.OpenFile(PathOf(c.name)));
    // &c - cases is the case's index, so each open must call the handler exactly once more.
    // Extensions in any letter case map to the same kind.
    ASSERT_EQ(imports.calls.size(), static_cast<size_t>(&c - cases) + 1);
    EXPECT_EQ(imports.calls.back().kind, c.kind);
    EXPECT_EQ(imports.calls.back().path, PathOf(c.name));
    EXPECT_EQ(board.PageCount(), before + 1);
    // The imported page becomes current, and the tab bar follows it.
    EXPECT_EQ(board.Model().CurrentPageIndex(), before);
    EXPECT_EQ(board.Tabs()->currentIndex(), before);
  }
}

TEST_F(WhiteboardWindow, OpenInsertsPicturesAndLoadsBoards) {
  const std::string pictures[] = {SavePicture("p.BMP", "BMP"), SavePicture("q.jpg", "JPG"),
                                  SavePicture("r.Gif", "GIF")};
  // BMP, JPG and GIF all go onto the current page as one shape each, without adding a page.
  for (const std::string& path : pictures) {
    SCOPED_TRACE(path);
    const size_t before = ShapesOnPage(0);
    ASSERT_TRUE(board.OpenFile(path));
    EXPECT_EQ(ShapesOnPage(0), before + 1);
    EXPECT_EQ(board.PageCount(), 1);
  }

  const std::string boardPath = PathOf("saved.QMR");
  ASSERT_TRUE(board.SaveBoard(boardPath));
  board.AddPage();
  // By this point the board has two pages, and the saved board holds the three pictures from page
  // 0. Opening the file appends its page as index 2, makes it current, and it holds those three
  // shapes.
  ASSERT_TRUE(board.OpenFile(boardPath));
  EXPECT_EQ(board.PageCount(), 3);
  EXPECT_EQ(board.Model().CurrentPageIndex(), 2) << "the first page the file added";
  EXPECT_EQ(ShapesOnPage(2), 3u);
}

TEST_F(WhiteboardWindow, FilesItCannotTakeChangeNothingAndSayWhy) {
  struct Case {
    const char* name;
    const char* message;
  };
  const Case cases[] = {
      {"movie.avi", "화이트보드에서 열 수 없는 파일 형식입니다."},
      {"missing.bmp", "그림 파일을 읽을 수 없습니다."},
      {"report.doc", "문서를 불러올 수 없습니다."},  // no converter registered
  };
  // A fresh recorder per case, so each failed open must show exactly one message box and leave the
  // single empty page untouched. The cases are an unknown extension, an unreadable picture and a
  // document with no converter.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMessageBoxRecorder boxes;
    EXPECT_FALSE(board.OpenFile(PathOf(c.name)));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, c.message);
    EXPECT_EQ(board.PageCount(), 1);
    EXPECT_EQ(ShapesOnPage(0), 0u);
  }
}

TEST_F(WhiteboardWindow, OpenButtonAsksWithTheFilterThatTakesNewOfficeFiles) {
  // The recorder's single answer is empty, and the page count stays at 1 afterwards.
  CFileDialogRecorder dialogs({std::nullopt});
  Press(kBoardOpen);
  ASSERT_EQ(dialogs.Requests().size(), 1u);
  const std::vector<FileFilter> filters = ParseFileFilter(dialogs.Requests()[0].filter);
  // The filter parses into nine entries. The Word entry's description names only *.DOC, yet its
  // patterns take both .DOC and .DOCX.
  ASSERT_EQ(filters.size(), 9u);
  EXPECT_EQ(filters[0].description, "ALLFORMAT(*.*)");
  EXPECT_EQ(filters[3].description, "WORD FILE(*.DOC)");
  EXPECT_EQ(filters[3].patterns, (std::vector<std::string>{"*.DOC", "*.DOCX"}));
  EXPECT_EQ(board.PageCount(), 1);
}

TEST_F(WhiteboardWindow, PicturePagesComeLastAndCurrent) {
  QImage picture(70, 50, QImage::Format_RGB32);
  picture.fill(QColor(10, 20, 30));
  // AddPicturePage takes either an image or a path. A null image or a missing file returns false
  // and adds no page.
  ASSERT_TRUE(board.AddPicturePage(picture));
  ASSERT_TRUE(board.AddPicturePage(SavePicture("s.bmp", "BMP")));
  EXPECT_FALSE(board.AddPicturePage(QImage()));
  EXPECT_FALSE(board.AddPicturePage(PathOf("none.bmp")));
  ASSERT_EQ(board.PageCount(), 3);
  EXPECT_EQ(board.Model().CurrentPageIndex(), 2);
  EXPECT_EQ(board.Tabs()->tabText(2), QStringLiteral("페이지3"));
  auto lock = board.Model().Lock();
  const struct {
    int page;
    CShapeRect rect;
  } expected[] = {{1, {0, 0, 70, 50}}, {2, {0, 0, 30, 20}}};
  for (const auto& e : expected) {
    const auto& shapes = board.Model().Page(e.page).Shapes();
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0]->Kind(), kShapePicture);
    EXPECT_EQ(shapes[0]->Rect(), e.rect);
  }
}

TEST_F(WhiteboardWindow, BoardSizeStaysWithinTheScrollAreaAndTheFrameStays640By480) {
  struct Case {
    int width, height;
    QSize expected;
  };
  // Sizes are clamped: (0, −5) becomes 1 × 1 and (5000, 1024) becomes 1024 × 1024. The window is
  // the board plus 20 pixels each way, with BoardTop above it.
  const Case cases[] = {{800, 600, {800, 600}}, {0, -5, {1, 1}}, {5000, 1024, {1024, 1024}}};
  for (const Case& c : cases) {
    board.SetBoardSize(c.width, c.height);
    EXPECT_EQ(board.Model().BoardSize(), c.expected);
    EXPECT_EQ(board.BoardPicture().size(), c.expected);
    EXPECT_EQ(board.size(), QSize(c.expected.width() + 20, board.BoardTop() + c.expected.height() + 20));
    // Whatever the board size, the capture frame keeps the same byte size.
    EXPECT_EQ(board.CaptureFrame().size(), kLectureFrameBytes);
  }
}

TEST_F(WhiteboardWindow, CameraOverlayTakesEachPlaceAndSizeAndTellsTheModel) {
  // Left edges and top edges (below the board top) of the three columns and
  // rows, per size code, on the 640 × 480 board.
  struct Size {
    int code;
    QSize size;
    int lefts[3];
    int tops[3];
  };
  // Columns sit at 0, (640 − w) / 2 and 640 − w, and rows at 0, (480 − h) / 2 and 480 − h. Code 0,
  // width 160, gives lefts 0, 240 and 480. Code 2 fills the board, so all nine places coincide.
  const Size sizes[] = {{0, {160, 120}, {0, 240, 480}, {0, 180, 360}},
                        {1, {320, 240}, {0, 160, 320}, {0, 120, 240}},
                        {2, {640, 480}, {0, 0, 0}, {0, 0, 0}}};
  board.ShowCamera(true);
  for (const Size& size : sizes) {
    board.SetCameraSizeCode(size.code);
    for (int position = 0; position < 9; ++position) {
      SCOPED_TRACE(testing::Message() << "size " << size.code << " position " << position);
      // Position p takes column p % 3 and row p / 3. Odd positions are also made round, so
      // roundness and place are checked together.
      board.SetCameraRound(position % 2 == 1);
      board.SetCameraPosition(position);
      const QRect expected(size.lefts[position % 3], board.BoardTop() + size.tops[position / 3], size.size.width(),
                           size.size.height());
      EXPECT_EQ(board.CamOverlay()->geometry(), expected);
      EXPECT_TRUE(board.CamOverlay()->isVisible());
      auto lock = board.Model().Lock();
      EXPECT_TRUE(board.Model().CameraShown());
      EXPECT_EQ(board.Model().CameraRound(), position % 2 == 1);
      // The model keeps the overlay rectangle in board coordinates, that is, the widget geometry
      // moved up by BoardTop.
      EXPECT_EQ(board.Model().CameraRect(), expected.translated(0, -board.BoardTop()));
    }
  }
  board.ShowCamera(false);
  EXPECT_FALSE(board.CamOverlay()->isVisible());
  auto lock = board.Model().Lock();
  EXPECT_FALSE(board.Model().CameraShown());
}

TEST_F(WhiteboardWindow, CameraPicturesReachTheBoardThroughTheModel) {
  board.ShowCamera(true);
  const std::vector<uint8_t> picture = SolidPicture(320, 240, QColor(250, 0, 250));
  // The frame is delivered from another thread, and join ensures the delivery has happened before
  // the render count is sampled.
  std::thread camera([&] { board.CamOverlay()->ShowCamFrame(picture.data(), picture.size(), 320, 240); });
  camera.join();
  const int renders = board.RenderCount();
  // The board re-renders through the event loop, so events are processed until the count rises.
  ASSERT_TRUE(ProcessEventsUntil([&] { return board.RenderCount() > renders; }));
  EXPECT_EQ(board.BoardPicture().pixelColor(100, 100), QColor(250, 0, 250));
}

TEST_F(WhiteboardWindow, CaptureModeDisablesTheEditingButtonsMasksTheHoleAndLeavesASnapshot) {
  const std::set<int> disabled = {1082, 1083, 1088, 1089, 1090, 1091, 1093, 1094, 1095,
                                  1096, 1097, 1098, 1102, 1103, 1104, 1105, 1055};
  Press(kBoardCapture);
  ASSERT_TRUE(board.InCaptureMode());
  std::set<int> found;
  for (QAbstractButton* button : board.findChildren<QAbstractButton*>()) {
    const int id = button->objectName().toInt();
    // IDs come from object names. A name that is not a number gives 0 and is skipped by the ≥ 1000
    // test.
    if (id >= 1000 && !button->isEnabled()) found.insert(id);
  }
  EXPECT_EQ(found, disabled);
  EXPECT_FALSE(board.Toolbar().Button(kBoardCapture)->isVisible());
  EXPECT_TRUE(board.Toolbar().Button(kBoardLeaveCapture)->isVisible());
  EXPECT_EQ(board.mask(), CaptureModeRegion(board.size(), board.BoardArea()));
  // The captured frame comes from the CSolidGrabber built into the fixture, so its centre has that
  // grabber's colour.
  EXPECT_EQ(FramePixel(board.CaptureFrame(), 320, 240), QColor(0, 200, 0));

  Press(kBoardLeaveCapture);
  EXPECT_FALSE(board.InCaptureMode());
  EXPECT_TRUE(board.mask().isEmpty());
  // After leaving, the mask is cleared and the buttons are re-enabled. The one snapshot picture
  // added on page 0 is selected, yet the model reports no change.
  EXPECT_FALSE(board.Model().Changed());
  for (const int id : disabled) EXPECT_TRUE(board.Toolbar().Button(id)->isEnabled()) << id;
  ASSERT_EQ(ShapesOnPage(0), 1u);
  auto lock = board.Model().Lock();
  const CShape* snapshot = board.Model().CurrentPage().Shapes()[0].get();
  EXPECT_EQ(snapshot->Kind(), kShapePicture);
  EXPECT_EQ(board.Model().Selected(), snapshot);
}

TEST_F(WhiteboardWindow, WidthPopupSetsThePenAndTheSelectionButNotWhileRecording) {
  board.ChooseTool(kShapeBox);
  // A box drawn with a press, move and release becomes the selection that the width choices act
  // on.
  QTest::mousePress(&board, Qt::LeftButton, {}, QPoint(10, board.BoardTop() + 10));
  QTest::mouseMove(&board, QPoint(60, board.BoardTop() + 60));
  QTest::mouseRelease(&board, Qt::LeftButton, {}, QPoint(60, board.BoardTop() + 60));
  struct Case {
    int item;
    bool recording;
    int pen;
    int shape;
  };
  // Item n sets width n. The recording case changes only the style, so the box keeps 9 from the
  // previous case.
  const Case cases[] = {{1, false, 1, 1}, {9, false, 9, 9}, {4, true, 4, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    // Recording, once started, stays on; only the last case relies on it.
    if (c.recording) board.StartRecording();
    Press(kBoardPenWidth);
    QListWidget* list = board.LineWidthPopup()->List();
    ASSERT_TRUE(board.LineWidthPopup()->isVisible());
    const QRect item = list->visualItemRect(list->item(c.item - 1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    // The choice is applied through the event loop, so the test waits until the style has the
    // width and the popup has closed.
    ASSERT_TRUE(ProcessEventsUntil([&] {
      auto lock = board.Model().Lock();
      return board.Model().Style().penWidth == c.pen && !board.LineWidthPopup()->isVisible();
    }));
    auto lock = board.Model().Lock();
    ASSERT_NE(board.Model().Selected(), nullptr);
    EXPECT_EQ(board.Model().Selected()->PenWidth(), c.shape);
  }
}

TEST_F(WhiteboardWindow, ColourAndFontDialogsReachTheStyleAndTheSelection) {
  board.ChooseTool(kShapeBox);
  QTest::mousePress(&board, Qt::LeftButton, {}, QPoint(10, board.BoardTop() + 10));
  // A press and release without a move still makes a box, which stays selected for the dialogs.
  QTest::mouseRelease(&board, Qt::LeftButton, {}, QPoint(40, board.BoardTop() + 40));
  CFileDialogRecorder dialogs;
  dialogs.AddColorAnswer(QColor(255, 0, 0));
  dialogs.AddColorAnswer(QColor(0, 0, 255));
  QFont font(QStringLiteral("Noto Sans CJK KR"));
  font.setPixelSize(24);
  font.setBold(true);
  dialogs.AddFontAnswer(font);
  Press(kBoardPenColor);
  Press(kBoardFillColor);
  Press(kBoardFont);
  // The answers are used in order: red for the pen request and blue for the fill request. Each
  // request starts from the current colour, black for the pen and white for the fill.
  ASSERT_EQ(dialogs.ColorRequests(), (std::vector<QColor>{Qt::black, Qt::white}));
  ASSERT_EQ(dialogs.FontRequests().size(), 1u);
  auto lock = board.Model().Lock();
  const CShapeStyle& style = board.Model().Style();
  // Style colours keep red in the low byte, so red is 0x0000FF and blue is 0xFF0000.
  EXPECT_EQ(style.penColor, 0x0000FFu);
  EXPECT_EQ(style.fillColor, 0xFF0000u);
  // A 24-pixel font is stored as height −24, and bold as weight 700.
  EXPECT_EQ(style.font.height, -24);
  EXPECT_EQ(style.font.weight, 700);
  EXPECT_EQ(style.font.faceName, "Noto Sans CJK KR");
  const CShape* box = board.Model().Selected();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->PenColor(), 0x0000FFu);
  EXPECT_FALSE(box->Hollow());
  // The toolbar panels show the chosen colours as QColor values.
  EXPECT_EQ(board.Toolbar().Panel(kBoardPen)->Color(), QColor(255, 0, 0));
  EXPECT_EQ(board.Toolbar().Panel(kBoardFill)->Color(), QColor(0, 0, 255));
}

TEST_F(WhiteboardWindow, CancelledDialogsChangeNothing) {
  // No answers are queued, and both dialogs must leave the default black pen and the default font.
  CFileDialogRecorder dialogs;
  Press(kBoardPenColor);
  Press(kBoardFont);
  auto lock = board.Model().Lock();
  EXPECT_EQ(board.Model().Style().penColor, 0u);
  EXPECT_EQ(board.Model().Style().font, CLogFont{});
}

}  // namespace

namespace {

TEST_F(WhiteboardWindow, EachDrawingToolHasItsOwnCursorAndTheRestTheArrow) {
  struct Case {
    int command;
    bool ownPicture;
  };
  // The five drawing tools get 32 × 32 bitmap cursors, while text and select show the arrow.
  const Case cases[] = {{kBoardPen, true},  {kBoardLine, true},  {kBoardBox, true},    {kBoardCircle, true},
                        {kBoardHighlighter, true}, {kBoardText, false}, {kBoardSelect, false}};
  QImage previous;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    board.OnCommand(c.command);
    if (!c.ownPicture) {
      EXPECT_EQ(board.cursor().shape(), Qt::ArrowCursor);
      continue;
    }
    ASSERT_EQ(board.cursor().shape(), Qt::BitmapCursor);
    const QImage picture = board.cursor().pixmap().toImage();
    EXPECT_EQ(picture.size(), QSize(32, 32));
    // Only consecutive drawing tools are compared, so each cursor differs from the one before it.
    EXPECT_NE(picture, previous) << "a picture of its own";
    previous = picture;
  }
}

}  // namespace
