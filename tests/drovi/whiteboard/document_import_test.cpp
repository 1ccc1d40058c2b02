/*
 * Tests document import at each level. PlacePage turns a page size in points and a fit mode into a
 * picture size plus the rectangle the page fills inside it. CPdfPageRenderer draws PDF pages into
 * those pictures. ImportDocument and the board's OpenFile run a converter and add one board page
 * per rendered page, and DocumentImportRequestFor picks the fit and flags from the document kind.
 * Every failure case must end with a kFailed outcome or exactly one message box, add no page and
 * leave the temp folder empty. The board tests install an import, either with
 * CInstalledDocumentImport or SetDocumentImportHandler, before they call OpenFile.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QTabBar>

#include <filesystem>

#include "drovi/pages/whiteboard/document_import_board.h"
#include "drovi/whiteboard/board_model.h"
#include "drovi/whiteboard/document_import_renderer.h"
#include "drovi/whiteboard/document_import_sizing.h"
#include "drovi/whiteboard/document_importer.h"
#include "tests/drovi/whiteboard/document_import_board_support.h"
#include "tests/drovi/whiteboard/document_import_fixtures.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_dir.h"

namespace {

// A pixel counts as dark when its grey level is below 64, so a pixel does not have to be pure
// black.
bool IsDark(const QImage& picture, int x, int y) { return qGray(picture.pixel(x, y)) < 64; }
// The match is exact: any tint at all makes the pixel not white.
bool IsWhite(const QImage& picture, int x, int y) { return picture.pixel(x, y) == qRgb(255, 255, 255); }

bool FolderEmpty(const std::string& folder) {
  // The overload without an error_code throws when the folder cannot be read, so a missing temp
  // folder fails loudly instead of reading as empty.
  return std::filesystem::is_empty(folder);
}

// Holds the page size in points and the fit mode, then the picture size and the rectangle the page
// should cover inside that picture.
struct SPlacementCase {
  QSizeF points;
  EPageFit fit;
  QSize picture;
  QRect page;
};

TEST(DocumentImportSizing, PlacesPagesByTheirShape) {
  // Document width gives portrait pages 581 pixels and landscape or square pages 892, with the
  // height scaled: 840 × 581 / 600 = 813.4 becomes 813, and 14000 × 581 / 600 gives 13556. Only
  // the picture height is capped at kMaxBoardPictureSide; the renderer case below gets 4096.
  // Slides always get a 640 × 480 picture. For 960 × 540 the page is 640 × 360, centred at top
  // (480 − 360) / 2 = 60. For 540 × 960 it is 270 wide, at left (640 − 270) / 2 = 185. kDpi96
  // scales by 96/72, so 612 becomes 816.
  const SPlacementCase cases[] = {
      {{600, 840}, EPageFit::kDocumentWidth, {581, 813}, {0, 0, 581, 813}},
      {{840, 600}, EPageFit::kDocumentWidth, {892, 637}, {0, 0, 892, 637}},
      {{600, 600}, EPageFit::kDocumentWidth, {892, 892}, {0, 0, 892, 892}},
      {{600, 14000}, EPageFit::kDocumentWidth, {581, kMaxBoardPictureSide}, {0, 0, 581, 13556}},
      {{960, 540}, EPageFit::kSlide, {640, 480}, {0, 60, 640, 360}},
      {{720, 540}, EPageFit::kSlide, {640, 480}, {0, 0, 640, 480}},
      {{540, 960}, EPageFit::kSlide, {640, 480}, {185, 0, 270, 480}},
      {{612, 792}, EPageFit::kDpi96, {816, 1056}, {0, 0, 816, 1056}},
  };
  for (const SPlacementCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.points.width() << " x " << c.points.height());
    const auto placement = PlacePage(c.points, c.fit);
    // PlacePage can return an empty result, so check for one before the fields are read.
    ASSERT_TRUE(placement);
    EXPECT_EQ(placement->picture, c.picture);
    EXPECT_EQ(placement->page, c.page);
  }
}

TEST(DocumentImportSizing, RefusesPagesWithoutPositiveSize) {
  // A zero or negative side is refused in every fit mode, and so is the positive but tiny 0.2 ×
  // 0.2.
  const QSizeF degenerate[] = {{0, 840}, {600, 0}, {-600, 840}, {600, -1}, {0.2, 0.2}};
  for (const QSizeF& points : degenerate)
    for (EPageFit fit : {EPageFit::kDocumentWidth, EPageFit::kSlide, EPageFit::kDpi96})
      EXPECT_FALSE(PlacePage(points, fit)) << points.width() << " x " << points.height();
}

// darkTop and darkBottom are inclusive rows. For the 960 × 540 slide they are 60 and 60 + 360 − 1
// = 419.
struct SRenderCase {
  double width, height;
  EPageFit fit;
  QSize picture;
  int darkTop, darkBottom;  // the rows the black page covers
};

// Each case writes a single all-black PDF page, renders it, and probes the middle column inside
// the rows the page should cover and, for a letterboxed slide, just outside them.
TEST(DocumentImportRenderer, RendersPdfPagesPlacedOnWhite) {
  const SRenderCase cases[] = {
      {600, 840, EPageFit::kDocumentWidth, {581, 813}, 0, 812},
      {840, 600, EPageFit::kDocumentWidth, {892, 637}, 0, 636},
      {960, 540, EPageFit::kSlide, {640, 480}, 60, 419},
      {600, 14000, EPageFit::kDocumentWidth, {581, 4096}, 0, 4095},
  };
  CTempDir folder;
  for (const SRenderCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    const std::string path = folder.File("page.pdf");
    // The same file name is used on every pass, so each case overwrites the last one's PDF.
    WriteBlackPdf(path, c.width, c.height);
    CPdfPageRenderer renderer;
    ASSERT_TRUE(renderer.Open(path));
    ASSERT_EQ(renderer.PageCount(), 1);
    const QImage picture = renderer.Render(0, c.fit);
    ASSERT_EQ(picture.size(), c.picture);
    const int middle = picture.width() / 2;
    // The probes sit two rows in from each edge, so a one-row rounding at a border does not decide
    // the result.
    EXPECT_TRUE(IsDark(picture, middle, c.darkTop + 2));
    EXPECT_TRUE(IsDark(picture, middle, c.darkBottom - 2));
    // Only the letterboxed slide has white bands above and below the page. The other cases fill
    // the picture from row 0.
    if (c.darkTop > 0) {
      EXPECT_TRUE(IsWhite(picture, middle, c.darkTop - 2));
      EXPECT_TRUE(IsWhite(picture, middle, c.darkBottom + 2));
    }
  }
}

TEST(DocumentImportRenderer, RefusesWhatIsNoPdf) {
  CTempDir folder;
  WriteFileBytes(folder.File("empty.pdf"), "");
  WriteFileBytes(folder.File("text.pdf"), "%PDF-1.4\nnot really\n");
  // The cases are an empty file, a file with a header line but no body, and a file that does not
  // exist. Each must fail to open.
  for (const char* name : {"empty.pdf", "text.pdf", "missing.pdf"}) {
    CPdfPageRenderer renderer;
    EXPECT_FALSE(renderer.Open(folder.File(name))) << name;
    // Rendering after a failed Open returns a null image rather than a blank picture.
    EXPECT_TRUE(renderer.Render(0, EPageFit::kSlide).isNull()) << name;
  }
}

// Each fixture goes once through the real converter and renderer, opened on
// a two-page board the way its open button opens it.
struct SFormatCase {
  // The name is resolved by DocumentFixture. An empty result there means the converter could not
  // make it.
  const char* fixture;
  // There is one entry per page the document should add, in order.
  std::vector<QSize> sizes;  // height 0: any
};

// The suite is parameterised by SFormatCase; its values and names come from
// INSTANTIATE_TEST_SUITE_P below.
class DocumentImportFormats : public testing::TestWithParam<SFormatCase> {};

TEST_P(DocumentImportFormats, OpenAddsOneBoardPagePerPageSlideOrSheetAndShowsTheFirst) {
  const SFormatCase& c = GetParam();
  const std::string document = DocumentFixture(c.fixture);
  ASSERT_FALSE(document.empty()) << "the converter made no " << c.fixture;
  CTempDir temp;
  CMessageBoxRecorder boxes;
  // It gets the temp folder, which must be empty again once the import is over (checked at the
  // end).
  CInstalledDocumentImport import(temp.Path());
  CWhiteboardDlg board;
  board.show();
  // A new board has one page, so after this it has kFormerPages = 2, and the imported pages must
  // come after them.
  board.AddPage();
  constexpr int kFormerPages = 2;

  ASSERT_TRUE(board.OpenFile(document));
  // gtest evaluates the streamed message only on failure, so front() is never called on an empty
  // list.
  EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Boxes().front().text;
  const int added = static_cast<int>(c.sizes.size());
  ASSERT_EQ(board.PageCount(), kFormerPages + added);
  ASSERT_EQ(board.Tabs()->count(), kFormerPages + added);
  for (int i = 0; i < added; ++i) {
    SCOPED_TRACE(i);
    const int page = kFormerPages + i;
    // The tab label ends in the one-based page number: the page at index 2 is labelled 3.
    EXPECT_EQ(board.Tabs()->tabText(page), QStringLiteral("페이지%1").arg(page + 1));
    const QSize picture = OnlyPictureOnPage(board, page);
    EXPECT_EQ(picture.width(), c.sizes[i].width());
    // Height 0 marks pages whose height depends on the document, so only the width is compared.
    if (c.sizes[i].height() > 0) {
      EXPECT_EQ(picture.height(), c.sizes[i].height());
    }
  }
  // After an import, the board shows the first new page.
  EXPECT_EQ(board.Model().CurrentPageIndex(), kFormerPages);
  EXPECT_EQ(board.Tabs()->currentIndex(), kFormerPages);
  EXPECT_GT(InkPixels(board.BoardPicture()), 10) << "the first new page's text is shown";
  // Selecting each later page checks that every imported page draws its own text, not just the
  // first one.
  for (int page = kFormerPages + 1; page < kFormerPages + added; ++page) {
    board.SelectPage(page);
    EXPECT_GT(InkPixels(board.BoardPicture()), 10) << "page " << page << " shows its text";
  }
  EXPECT_TRUE(FolderEmpty(temp.Path()));
}

// Refused documents through the board: the box names the file and the reason,
// no page comes, the page shown stays.
TEST(DocumentImportBoardFailures, ShowTheBoxAndAddNoPage) {
  // converter is the command run for conversion; "/nonexistent/soffice" makes the converter
  // missing. bytes is what the source file holds, and text is the exact box text expected.
  struct SCase {
    const char* what;
    std::string converter;
    const char* name;
    std::string bytes;
    const char* text;
  };
  const SCase cases[] = {
      {"converter missing", "/nonexistent/soffice", "a.docx", "PK\x03\x04 not a document", kConverterMissingText},
      {"HWP 5 compound file", "soffice", "new.hwp",
       std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(500, '\0'), kNewerHwpText},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    CTempDir source;
    CTempDir temp;
    WriteFileBytes(source.File(c.name), c.bytes);
    CMessageBoxRecorder boxes;
    // The handler captures c and temp by reference. It is cleared again before any ASSERT can
    // leave the loop, so no handler outlives them.
    SetDocumentImportHandler([&](CWhiteboardDlg& board, const std::string& path, EDocumentKind kind) {
      ImportDocumentIntoBoard(board, path, kind, {c.converter, kImportTimeLimit, temp.Path()});
    });
    CWhiteboardDlg board;
    board.show();
    board.AddPage();
    // Page 0 is selected first, so the test can show that a refused open keeps the current page
    // where it was.
    board.SelectPage(0);
    EXPECT_FALSE(board.OpenFile(source.File(c.name)));
    SetDocumentImportHandler(nullptr);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, c.text);
    EXPECT_EQ(board.PageCount(), 2);
    EXPECT_EQ(board.Tabs()->count(), 2);
    EXPECT_EQ(board.Tabs()->currentIndex(), 0);
    EXPECT_TRUE(FolderEmpty(temp.Path()));
  }
}

// Height 0 means any height, as in SFormatCase.
const QSize kPortraitPage{kPortraitPictureWidth, 0};
const QSize kSlide{kSlidePictureWidth, kSlidePictureHeight};

// Spreadsheets give one page per sheet; in these files the first sheet is landscape and the second
// portrait. Slides get the fixed slide picture size.
INSTANTIATE_TEST_SUITE_P(
    Real, DocumentImportFormats,
    testing::Values(
        SFormatCase{"three.docx", {kPortraitPage, kPortraitPage, kPortraitPage}},
        SFormatCase{"three.doc", {kPortraitPage, kPortraitPage, kPortraitPage}},
        SFormatCase{"sheets.xlsx", {{kLandscapePictureWidth, 0}, kPortraitPage}},
        SFormatCase{"sheets.xls", {{kLandscapePictureWidth, 0}, kPortraitPage}},
        SFormatCase{"slides.pptx", {kSlide, kSlide}},
        SFormatCase{"slides.ppt", {kSlide, kSlide}}),
    [](const testing::TestParamInfo<SFormatCase>& info) {
      // gtest parameter names may hold only letters, digits and underscores, so "three.docx"
      // becomes "three_docx".
      std::string name = info.param.fixture;
      for (char& ch : name)
        if (ch == '.') ch = '_';
      return name;
    });

// message is matched with ends_with, because ImportFailureText puts the file name ahead of the
// reason.
struct SFailureCase {
  const char* what;
  std::string converter;
  std::string name;
  std::string bytes;
  bool oldHwpOnly;
  std::string message;  // the whole text, or the reason at its end
};

// This test calls ImportDocument directly, without a board, and checks that every failure returns
// no pages, cleans the temp folder and does not touch the source file.
TEST(DocumentImportFailures, ReportEachFaultAndLeaveNothing) {
  const std::string docx = DocumentFixture("three.docx");
  ASSERT_FALSE(docx.empty());
  const std::string whole = ReadFileBytes(docx);
  const std::string compound("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0\0\0", 12);
  const SFailureCase cases[] = {
      {"converter missing", "/nonexistent/soffice", "a.docx", whole, false, kConverterMissingText},
      {"docx cut in half", "soffice", "half.docx", whole.substr(0, whole.size() / 2), false,
       kDamagedDocumentText},
      {"HWP 5 compound file", "soffice", "new.hwp", compound + std::string(500, '\0'), true,
       kNewerHwpText},
      {"HWPX zip", "soffice", "new.hwp", "PK\x03\x04" + std::string(100, 'x'), true, kNewerHwpText},
  };
  for (const SFailureCase& c : cases) {
    SCOPED_TRACE(c.what);
    CTempDir source;
    CTempDir temp;
    WriteFileBytes(source.File(c.name), c.bytes);
    SImportProgress progress;
    // The request is the path, the fit, pagePerSheet, and oldHwpOnly taken from the case. The
    // settings are the converter, the time limit and the temp folder.
    const SDocumentImportOutcome outcome = ImportDocument(
        {source.File(c.name), EPageFit::kDocumentWidth, false, c.oldHwpOnly},
        {c.converter, kImportTimeLimit, temp.Path()}, progress, {});
    EXPECT_EQ(outcome.status, EImportStatus::kFailed);
    EXPECT_TRUE(outcome.pages.empty());
    EXPECT_TRUE(outcome.message.ends_with(c.message)) << outcome.message;
    EXPECT_TRUE(FolderEmpty(temp.Path()));
    // A failed import must leave the source document byte-for-byte unchanged.
    EXPECT_EQ(ReadFileBytes(source.File(c.name)), c.bytes) << "the document is left as it was";
  }
}

// The failure text is three lines joined by CRLF: a fixed heading, the file's base name with its
// folders dropped, and then the reason.
TEST(DocumentImportFailures, NameTheFileAndTheReason) {
  EXPECT_EQ(ImportFailureText("/home/a/강의.docx", kTimeLimitText),
            std::string("읽어오기 실패\r\n강의.docx\r\n") + kTimeLimitText);
}

// Only Excel asks for a page per sheet, and only Hwp sets oldHwpOnly and uses kDpi96. The path is
// passed through unchanged for every kind.
TEST(DocumentImportRequests, FollowTheDocumentKind) {
  struct SCase {
    EDocumentKind kind;
    EPageFit fit;
    bool pagePerSheet;
    bool oldHwpOnly;
  };
  const SCase cases[] = {
      {EDocumentKind::Word, EPageFit::kDocumentWidth, false, false},
      {EDocumentKind::Excel, EPageFit::kDocumentWidth, true, false},
      {EDocumentKind::PowerPoint, EPageFit::kSlide, false, false},
      {EDocumentKind::Hwp, EPageFit::kDpi96, false, true},
  };
  for (const SCase& c : cases) {
    const SDocumentImportRequest request = DocumentImportRequestFor("/a/b.doc", c.kind);
    EXPECT_EQ(request.path, "/a/b.doc");
    EXPECT_EQ(request.fit, c.fit);
    EXPECT_EQ(request.pagePerSheet, c.pagePerSheet);
    EXPECT_EQ(request.oldHwpOnly, c.oldHwpOnly);
  }
}

}  // namespace
