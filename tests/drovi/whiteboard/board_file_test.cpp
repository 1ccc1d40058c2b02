// The board file: its bytes, the round trip of every kind, damaged files
// that leave the board as it was, and saves that fail without harm.
#include "drovi/whiteboard/board_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "media/little_endian.h"
#include "platform/atomic_file.h"
#include "tests/drovi/whiteboard/board_file_test_support.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace std::string_literals;

// A failed build is recorded as a non-fatal failure and gives an empty string, so later
// comparisons fail instead of crashing.
std::string BytesOf(CBoardModel& model) {
  const std::optional<std::string> bytes = BuildBoardFile(model);
  EXPECT_TRUE(bytes.has_value());
  return bytes.value_or(std::string());
}

// Collects what a page writes.
class CPageBytes : public IByteWriter {
 public:
  // Appends everything and never fails, so a page's Save can be captured without a file.
  bool Write(const void* data, size_t size) override {
    bytes.append(static_cast<const char*>(data), size);
    return true;
  }
  bool Flush() override { return true; }
  std::string bytes;
};

// The names are sorted so comparisons with a fixed list do not depend on directory order.
std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// ---- bytes ----------------------------------------------------------------

TEST(BoardFileBytes, OneEmptyPageIsTwelveBytes) {
  CBoardModel model;
  // "QMRD", the page count 1 as a little-endian 32-bit value, then the page's shape count 0.
  EXPECT_EQ(BytesOf(model), std::string("QMRD\x01\0\0\0\0\0\0\0", 12));
}

// One shape of each kind on the single page, with distinct style values so each field can be found
// at its offset.
TEST(BoardFileBytes, EachKindHasItsSizeKindIdentifierAndFields) {
  CBoardModel model;
  {
    auto lock = model.Lock();
    CShapeList& page = model.Page(0);
    CShapeStyle style;
    style.penColor = RgbRef(1, 2, 3);
    style.fillColor = RgbRef(4, 5, 6);
    style.penWidth = 7;
    style.hollow = false;
    style.font.faceName = "굴림";
    // The pen begins at (-3, 4) and gets a second point (5, -6), so it has two points.
    auto* pen = static_cast<CPenShape*>(page.AddShape(kShapePen, -3, 4, style));
    pen->AddPoint(5, -6);
    page.AddShape(kShapeLine, 10, 11, style)->SetRect(10, 11, 12, 13);
    page.AddShape(kShapeBox, 0, 0, style)->SetRect(-1, -2, 30, 40);
    page.AddShape(kShapeEllipse, 0, 0, style)->SetRect(1, 2, 3, 4);
    page.AddText(5, 6, 70, 80, "한글 글자", style);
    PaintGradient(*page.AddBlankPicture(40, 30));
    page.AddShape(kShapeHighlighter, 8, 9, style);
  }
  const std::string file = BytesOf(model);
  const auto* bytes = reinterpret_cast<const uint8_t*>(file.data());
  ASSERT_GE(file.size(), 12u);
  EXPECT_EQ(file.substr(0, 4), "QMRD");
  EXPECT_EQ(GetLeInt32(bytes + 4), 1);
  // The only page's shape count follows the header: 7.
  EXPECT_EQ(GetLe32(bytes + 8), 7u);

  struct Expected {
    uint32_t kind;
    int64_t size;  // −1: 32 + n for the picture
  };
  // Pens and highlighters take 25 bytes plus 8 per point, giving 41 for two points and 33 for one.
  // Lines, boxes and ellipses take 41, and text a fixed 2149.
  const Expected expected[] = {{kShapePen, 25 + 16}, {kShapeLine, 41},  {kShapeBox, 41},        {kShapeEllipse, 41},
                               {kShapeText, 2149},   {kShapePicture, -1}, {kShapeHighlighter, 25 + 8}};
  size_t at = 12;
  // Every record starts with a 12-byte header of size, kind and identifier, and the loop walks
  // from record to record by size.
  for (uint32_t i = 0; i < 7; ++i) {
    SCOPED_TRACE(testing::Message() << "record " << i);
    ASSERT_LE(at + 12, file.size());
    const uint8_t* r = bytes + at;
    const uint32_t size = GetLe32(r);
    EXPECT_EQ(GetLe32(r + 4), expected[i].kind);
    EXPECT_EQ(GetLe32(r + 8), i + 1);  // identifiers from 1 in the order made
    if (expected[i].size >= 0) {
      EXPECT_EQ(size, expected[i].size);
    }
    ASSERT_LE(at + size, file.size());
    switch (expected[i].kind) {
      case kShapePen:
        // Pen record: width at 12, pen colour at 16, point count at 20, x/y pairs from 24, then
        // one byte at 40.
        EXPECT_EQ(GetLe32(r + 12), 7u);
        EXPECT_EQ(GetLe32(r + 16), RgbRef(1, 2, 3));
        EXPECT_EQ(GetLe32(r + 20), 2u);
        EXPECT_EQ(GetLeInt32(r + 24), -3);
        EXPECT_EQ(GetLeInt32(r + 28), 4);
        EXPECT_EQ(GetLeInt32(r + 32), 5);
        EXPECT_EQ(GetLeInt32(r + 36), -6);
        EXPECT_EQ(r[40], 0);
        break;
      case kShapeBox:
        // Box record: the rectangle left, top, right and bottom at 12 to 24, then width, pen
        // colour, fill colour and the hollow byte.
        EXPECT_EQ(GetLeInt32(r + 12), -1);
        EXPECT_EQ(GetLeInt32(r + 16), -2);
        EXPECT_EQ(GetLeInt32(r + 20), 30);
        EXPECT_EQ(GetLeInt32(r + 24), 40);
        EXPECT_EQ(GetLe32(r + 28), 7u);
        EXPECT_EQ(GetLe32(r + 32), RgbRef(1, 2, 3));
        EXPECT_EQ(GetLe32(r + 36), RgbRef(4, 5, 6));
        EXPECT_EQ(r[40], 0);  // filled
        break;
      case kShapeText:
        // Text record: the left edge at 12, font fields from 41, face name from 69, the text from
        // 101, and a zero last byte.
        EXPECT_EQ(GetLeInt32(r + 12), 5);
        EXPECT_EQ(GetLeInt32(r + 41), -10);   // font height
        EXPECT_EQ(GetLeInt32(r + 57), 400);   // weight
        EXPECT_EQ(r[64], 1);                  // character set
        // The face name and the text are compared with their terminating zero.
        EXPECT_EQ(file.substr(at + 69, 7), "굴림\0"s.substr(0, 7));
        EXPECT_EQ(file.substr(at + 101, 14), "한글 글자\0"s.substr(0, 14));
        EXPECT_EQ(r[size - 1], 0);
        break;
      case kShapePicture: {
        // Picture record: 0 at 12, width 40 at 20, height 30 at 24, JPEG length n at 28, and the
        // JPEG from 32. The JPEG opens with FF D8 and closes with FF D9.
        EXPECT_EQ(GetLeInt32(r + 12), 0);
        EXPECT_EQ(GetLeInt32(r + 20), 40);
        EXPECT_EQ(GetLeInt32(r + 24), 30);
        const uint32_t n = GetLe32(r + 28);
        EXPECT_EQ(size, 32 + n);
        ASSERT_GE(n, 4u);
        EXPECT_EQ(r[32], 0xFF);
        EXPECT_EQ(r[33], 0xD8);
        EXPECT_EQ(r[size - 2], 0xFF);
        EXPECT_EQ(r[size - 1], 0xD9);
        break;
      }
      case kShapeHighlighter:
        // The highlighter was made with its first point only: count 1 at 20, point (8, 9) at 24.
        EXPECT_EQ(GetLe32(r + 20), 1u);
        EXPECT_EQ(GetLeInt32(r + 24), 8);
        EXPECT_EQ(GetLeInt32(r + 28), 9);
        break;
      default: break;
    }
    at += size;
  }
  // The seven records fill the file exactly, with nothing after them.
  EXPECT_EQ(at, file.size());
}

TEST(BoardFileBytes, APictureRecordIsAJpegThatDjpegDecodesToThePictureSize) {
  CBoardModel model;
  {
    auto lock = model.Lock();
    PaintGradient(*model.Page(0).AddBlankPicture(96, 64));
  }
  const std::string file = BytesOf(model);
  ASSERT_GT(file.size(), 12u + 32u);
  // The single picture record begins at byte 12, and its n sits 28 bytes into it.
  const uint32_t n = GetLe32(reinterpret_cast<const uint8_t*>(file.data()) + 12 + 28);
  ASSERT_EQ(file.size(), 12u + 32u + n);
  CTempDir folder;
  const std::string jpeg = folder.File("picture.jpg");
  WriteFileBytes(jpeg, file.substr(12 + 32));
  // djpeg writes a binary PPM whose header "P6", width and height come first. head -c 16 keeps
  // just that header.
  const CommandResult decoded = RunCommand("djpeg -pnm " + ShellQuote(jpeg) + " | head -c 16", true);
  ASSERT_EQ(decoded.exitCode, 0) << decoded.output;
  EXPECT_EQ(decoded.output.substr(0, 9), "P6\n96 64\n");
}

// ---- round trip -------------------------------------------------------------

class BoardFileTest : public ::testing::Test {
 protected:
  std::string Save(CBoardModel& model, const std::string& name = "board.qmr") {
    const std::string path = m_folder.File(name);
    EXPECT_TRUE(SaveBoardFile(model, path));
    return path;
  }

  CTempDir m_folder;
  // Records message boxes instead of showing them, so tests can check each one's text.
  CMessageBoxRecorder m_boxes;
};

TEST_F(BoardFileTest, EveryKindOnTwoPagesComesBackAsItWas) {
  CBoardModel original;
  FillSampleBoard(original);
  const std::string path = Save(original);

  CBoardModel reopened;
  ASSERT_TRUE(LoadBoardFile(reopened, path));
  EXPECT_TRUE(m_boxes.Boxes().empty());
  // The loaded pages are added after the model's own empty page: one plus the two saved pages
  // gives three.
  ASSERT_EQ(reopened.PageCount(), 3);
  // After a load the last page is current and the board counts as changed.
  EXPECT_EQ(reopened.CurrentPageIndex(), 2);
  EXPECT_TRUE(reopened.Changed());
  auto lock = reopened.Lock();
  for (int page = 0; page < 2; ++page)
    EXPECT_EQ(DescribePage(reopened.Page(page + 1)), DescribePage(original.Page(page))) << "page " << page;

  // What the description covers, spelled out for the text and the strokes.
  const auto& text = static_cast<const CTextCaption&>(*reopened.Page(2).Shapes()[0]);
  EXPECT_EQ(text.Text(), "판서 준비: 두 번째 쪽\n색과 굵기를 되살립니다");
  EXPECT_EQ(text.Font().faceName, "나눔고딕");
  EXPECT_EQ(text.Font().weight, 700);
  EXPECT_EQ(text.PenColor(), 0x303030u);
  const auto& marker = static_cast<const CPenShape&>(*reopened.Page(2).Shapes()[2]);
  EXPECT_TRUE(marker.Highlighter());
  EXPECT_EQ(marker.PenWidth(), 16);
  EXPECT_EQ(marker.Points().size(), 3u);
  const auto& pen = static_cast<const CPenShape&>(*reopened.Page(1).Shapes()[0]);
  EXPECT_FALSE(pen.Highlighter());
  EXPECT_EQ(pen.Points().size(), 12u);
  EXPECT_FALSE(reopened.Page(1).Shapes()[2]->Hollow());
  EXPECT_TRUE(reopened.Page(1).Shapes()[3]->Hollow());
  EXPECT_EQ(reopened.Page(1).Shapes()[2]->FillColor(), 0x40C0F0u);
}

TEST_F(BoardFileTest, AHiddenShapeIsNotSavedAndTheCountCountsWhatIsWritten) {
  CBoardModel model;
  {
    auto lock = model.Lock();
    CShapeList& page = model.Page(0);
    page.AddShape(kShapeLine, 1, 1, CShapeStyle{});
    page.AddShape(kShapeBox, 2, 2, CShapeStyle{})->SetHidden(true);
    page.AddShape(kShapeEllipse, 3, 3, CShapeStyle{});
  }
  const std::string file = BytesOf(model);
  // The shape count at byte 8 counts only the two written shapes, and the file is the 12-byte
  // header plus two 41-byte records.
  EXPECT_EQ(GetLe32(reinterpret_cast<const uint8_t*>(file.data()) + 8), 2u);
  EXPECT_EQ(file.size(), 12u + 2 * 41);
  std::vector<std::unique_ptr<CShapeList>> pages;
  ASSERT_EQ(ReadBoardBytes(file, pages), EBoardFileRead::kRead);
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_EQ(pages[0]->Count(), 2u);
  EXPECT_EQ(pages[0]->Shapes()[0]->Kind(), kShapeLine);
  EXPECT_EQ(pages[0]->Shapes()[1]->Kind(), kShapeEllipse);
  // The ellipse comes back second, and not hidden.
  EXPECT_FALSE(pages[0]->Shapes()[1]->Hidden());
}

TEST_F(BoardFileTest, APictureNotWrittenByASaveKeepsNoEncodingForItsNextRecord) {
  // A save encodes the pictures before it writes them; a hidden picture is
  // not written. When it shows again with other pixels, its next record
  // must hold those pixels, not the encoding of the earlier save.
  CBoardModel model;
  CPictureShape* picture = nullptr;
  {
    auto lock = model.Lock();
    picture = model.Page(0).AddBlankPicture(40, 30);
    PaintGradient(*picture);
    picture->SetHidden(true);
  }
  // This save's output is dropped. Only its effect on the hidden picture's cached encoding
  // matters.
  BytesOf(model);
  CPageBytes page;
  {
    auto lock = model.Lock();
    picture->SetHidden(false);
    CDibImage& image = picture->Image();
    // Every byte of the pixels is overwritten with 0x20, so they differ from the gradient of the
    // first save.
    std::fill(image.Bits(), image.Bits() + static_cast<size_t>(image.Stride()) * image.Height(), uint8_t{0x20});
    ASSERT_TRUE(model.Page(0).Save(page));
  }
  // A page's bytes are the file from byte 8 on, after the magic and page count. A fresh BytesOf
  // encodes the current pixels.
  EXPECT_EQ(page.bytes, BytesOf(model).substr(8));
}

TEST_F(BoardFileTest, ShapesMadeAfterALoadGetIdentifiersBeyondTheLoadedOnes) {
  // 29 zero bytes plus the 12-byte header make a 41-byte line record.
  const std::string line(29, '\0');
  const std::string file = BoardBytes({{RecordBytes(kShapeLine, 40, line), RecordBytes(kShapeBox, 7, line)}});
  WriteFileBytes(m_folder.File("ids.qmr"), file);
  CBoardModel model;
  ASSERT_TRUE(LoadBoardFile(model, m_folder.File("ids.qmr")));
  auto lock = model.Lock();
  CShapeList& page = model.Page(1);
  EXPECT_EQ(page.Shapes()[0]->Id(), 40u);
  EXPECT_EQ(page.Shapes()[1]->Id(), 7u);
  // Ids 40 and 7 are kept as loaded, and the next shape gets 41, one past the largest id rather
  // than past the last one read.
  EXPECT_EQ(page.AddShape(kShapePen, 0, 0, CShapeStyle{})->Id(), 41u);
}

TEST_F(BoardFileTest, AnUnknownKindOfAPlausibleSizeIsSkippedAndTheRestLoaded) {
  const std::string line(29, '\0');
  // Kind 9 with a 30-byte body, and kind 0 with no body on the second page, are both skipped. The
  // second page ends up empty.
  const std::string file = BoardBytes({{RecordBytes(kShapeLine, 1, line), RecordBytes(9, 2, std::string(30, 'x')),
                                        RecordBytes(kShapeBox, 3, line)},
                                       {RecordBytes(0, 4, "")}});
  WriteFileBytes(m_folder.File("kinds.qmr"), file);
  CBoardModel model;
  ASSERT_TRUE(LoadBoardFile(model, m_folder.File("kinds.qmr")));
  EXPECT_TRUE(m_boxes.Boxes().empty());
  ASSERT_EQ(model.PageCount(), 3);
  auto lock = model.Lock();
  ASSERT_EQ(model.Page(1).Count(), 2u);
  EXPECT_EQ(model.Page(1).Shapes()[0]->Id(), 1u);
  EXPECT_EQ(model.Page(1).Shapes()[1]->Id(), 3u);
  EXPECT_EQ(model.Page(2).Count(), 0u);
}

// ---- damaged files ------------------------------------------------------------

struct DamagedCase {
  const char* name;
  std::string bytes;
  const char* text;
};
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

// The body of a line record after its 12-byte header.
std::string LineBody() { return std::string(29, '\0'); }

// A whole JPEG file of width × height as the writer makes it.
std::string SampleJpeg(int width = 40, int height = 30) {
  CBoardModel model;
  {
    auto lock = model.Lock();
    PaintGradient(*model.Page(0).AddBlankPicture(width, height));
  }
  const std::string file = BuildBoardFile(model).value();
  // The lone picture's JPEG follows the 12 header bytes and the record's 32 bytes, and runs to the
  // end of the file.
  return file.substr(12 + 32);
}

// The JPEG with its frame header claiming width × height.
std::string WithFrameSize(std::string jpeg, int width, int height) {
  // After the FF C0 frame marker come a 2-byte length and a precision byte, then height and width,
  // each 2 bytes big-endian, at offsets 5 to 8.
  const size_t frame = jpeg.find("\xFF\xC0");
  EXPECT_NE(frame, std::string::npos);
  if (frame == std::string::npos) return jpeg;
  jpeg[frame + 5] = static_cast<char>(height >> 8);
  jpeg[frame + 6] = static_cast<char>(height);
  jpeg[frame + 7] = static_cast<char>(width >> 8);
  jpeg[frame + 8] = static_cast<char>(width);
  return jpeg;
}

// A picture body: 16 zero bytes for the fields at record offsets 12 to 27, the claimed length n,
// then the JPEG. n may differ from the JPEG's real size.
std::string PictureBody(const std::string& jpeg, uint32_t n) { return std::string(16, '\0') + Le32(n) + jpeg; }

std::vector<DamagedCase> DamagedCases() {
  const std::string jpeg = SampleJpeg();
  // Cut inside its picture data, after the tables: the decoder alone would
  // make a whole picture of it, grey where the data is missing.
  const std::string large = SampleJpeg(160, 120);
  const std::string half = large.substr(0, large.size() / 2);
  // The point count 2^29 + 1: 8n wraps to 8 in 32 bits, so 25 + 8n would
  // seem to match a record of 33 bytes.
  const std::string pen = Le32(1) + Le32(0) + Le32((1u << 29) + 1) + std::string(8, '\0') + std::string(1, '\0');
  // Fewer than four bytes read as damaged, while four or more without "QMRD" read as not a board.
  // Sizes below the 12-byte header, or one byte short of a kind's fixed size (40 for a line, 2148
  // for text), are damaged. So are counts that outrun the bytes: pages, shapes, pen points, and a
  // JPEG length past its record. GoodPageThenCut ends two bytes into the second page's shape
  // count.
  return {
      {"Empty", "", kBoardFileDamagedText},
      {"ThreeBytes", "QMR", kBoardFileDamagedText},
      {"WrongMagic", "QMRX" + Le32(1) + Le32(0), kBoardFileNotBoardText},
      {"TextFile", "page one\n", kBoardFileNotBoardText},
      {"PageCountCut", "QMRD" + Le32(1).substr(0, 2), kBoardFileDamagedText},
      {"PageCountMinusOne", "QMRD" + Le32(0xFFFFFFFFu), kBoardFileDamagedText},
      {"PageCountHugeOnAShortFile", "QMRD" + Le32(0x7FFFFFFFu) + Le32(0) + Le32(0), kBoardFileDamagedText},
      {"ShapeCountAllOnes", "QMRD" + Le32(1) + Le32(0xFFFFFFFFu) + RecordBytes(kShapeLine, 1, LineBody()),
       kBoardFileDamagedText},
      {"RecordSize0", BoardBytes({{RecordBytes(kShapeLine, 1, LineBody(), 0)}}), kBoardFileDamagedText},
      {"RecordSize11", BoardBytes({{RecordBytes(kShapeLine, 1, LineBody(), 11)}}), kBoardFileDamagedText},
      {"RecordSizePastTheEnd", BoardBytes({{RecordBytes(kShapeLine, 1, LineBody(), 42)}}), kBoardFileDamagedText},
      {"UnknownKindPastTheEnd", BoardBytes({{RecordBytes(9, 1, LineBody(), 1000)}}), kBoardFileDamagedText},
      {"LineOf40", BoardBytes({{RecordBytes(kShapeLine, 1, LineBody().substr(0, 28))}}), kBoardFileDamagedText},
      {"TextOf2148", BoardBytes({{RecordBytes(kShapeText, 1, std::string(2136, '\0'))}}), kBoardFileDamagedText},
      {"PenCountOverflowing32Bits", BoardBytes({{RecordBytes(kShapePen, 1, pen)}}), kBoardFileDamagedText},
      {"PenCountShort", BoardBytes({{RecordBytes(kShapePen, 1, Le32(1) + Le32(0) + Le32(2) + std::string(9, '\0'))}}),
       kBoardFileDamagedText},
      {"PictureRunningPastItsRecord",
       BoardBytes({{RecordBytes(kShapePicture, 1, PictureBody(jpeg, static_cast<uint32_t>(jpeg.size() + 10)))}}),
       kBoardFileDamagedText},
      {"PictureCutInHalf", BoardBytes({{RecordBytes(kShapePicture, 1, PictureBody(half, static_cast<uint32_t>(half.size())))}}),
       kBoardFileDamagedText},
      {"PictureClaimingFarMorePixelsThanItsBytes",
       BoardBytes({{RecordBytes(kShapePicture, 1, PictureBody(WithFrameSize(jpeg, 12000, 12000),
                                                               static_cast<uint32_t>(jpeg.size())))}}),
       kBoardFileDamagedText},
      {"PictureThatIsNoJpeg", BoardBytes({{RecordBytes(kShapePicture, 1, PictureBody("not a jpeg", 10))}}),
       kBoardFileDamagedText},
      {"SecondPageMissing", "QMRD" + Le32(2) + Le32(0), kBoardFileDamagedText},
      {"GoodPageThenCut", BoardBytes({{RecordBytes(kShapeLine, 1, LineBody())}, {}}).substr(0, 12 + 41 + 2),
       kBoardFileDamagedText},
  };
}

class BoardFileDamaged : public ::testing::TestWithParam<DamagedCase> {};

// A board of two pages, the first current, saved: what a failed load must
// leave exactly as it was.
void FillTwoPages(CBoardModel& model) {
  // The first page is current and the board is unchanged, unlike what a successful load leaves, so
  // any partial load shows up in the checks below.
  FillSampleBoard(model);
  model.SelectPage(0);
  model.SetChanged(false);
}

TEST_P(BoardFileDamaged, ShowsItsMessageAndLeavesTheBoardAsItWas) {
  const DamagedCase& c = GetParam();
  CTempDir folder;
  CMessageBoxRecorder boxes;
  const std::string path = folder.File("damaged.qmr");
  WriteFileBytes(path, c.bytes);
  CBoardModel model;
  FillTwoPages(model);
  const std::string before = BytesOf(model);

  EXPECT_FALSE(LoadBoardFile(model, path));
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  // One box holds the reason, CRLF, then the path.
  EXPECT_EQ(boxes.Boxes()[0].text, std::string(c.text) + "\r\n" + path);
  EXPECT_EQ(boxes.Boxes()[0].title, kMessageTitle);
  EXPECT_EQ(model.PageCount(), 2);
  EXPECT_EQ(model.CurrentPageIndex(), 0);
  EXPECT_FALSE(model.Changed());
  // The board's bytes are unchanged after the failed load.
  EXPECT_EQ(BytesOf(model), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, BoardFileDamaged, ::testing::ValuesIn(DamagedCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BoardFileCut, AValidTwoPageBoardCutAtEvery100thByteIsDamaged) {
  CBoardModel sample;
  FillSampleBoard(sample);
  const std::string whole = BytesOf(sample);
  ASSERT_GT(whole.size(), 1000u);
  // Every prefix, including the empty one, is damaged and yields no pages. Only the whole file
  // reads.
  for (size_t length = 0; length < whole.size(); length += 100) {
    SCOPED_TRACE(length);
    std::vector<std::unique_ptr<CShapeList>> pages;
    ASSERT_EQ(ReadBoardBytes(whole.substr(0, length), pages), EBoardFileRead::kDamaged);
    EXPECT_TRUE(pages.empty());
  }
  std::vector<std::unique_ptr<CShapeList>> pages;
  EXPECT_EQ(ReadBoardBytes(whole, pages), EBoardFileRead::kRead);
  EXPECT_EQ(pages.size(), 2u);
}

TEST_F(BoardFileTest, AFileThatCannotBeOpenedSaysSo) {
  std::filesystem::create_directory(m_folder.File("folder.qmr"));
  // A missing file and a folder both fail to open and leave the model's single page.
  for (const std::string& path : {m_folder.File("missing.qmr"), m_folder.File("folder.qmr")}) {
    CBoardModel model;
    EXPECT_FALSE(LoadBoardFile(model, path));
    EXPECT_EQ(model.PageCount(), 1);
    ASSERT_FALSE(m_boxes.Boxes().empty());
    EXPECT_EQ(m_boxes.Boxes().back().text, std::string(kBoardFileCannotOpenText) + "\r\n" + path);
  }
}

// ---- saving -------------------------------------------------------------------

TEST_F(BoardFileTest, ASaveWritesExactlyTheBoardsBytes) {
  CBoardModel model;
  FillSampleBoard(model);
  const std::string path = Save(model);
  // The file holds exactly the built bytes, and no other file is left in the folder.
  EXPECT_EQ(ReadFileBytes(path), BytesOf(model));
  EXPECT_TRUE(m_boxes.Boxes().empty());
  EXPECT_EQ(FolderEntries(m_folder.Path()), std::vector<std::string>{"board.qmr"});
}

// The fault of the atomic writer, lifted when the test ends.
class CWriteFault {
 public:
  // Arms the atomic writer to fail after failAfter bytes, and the destructor lifts the fault again
  // even when a check fails.
  explicit CWriteFault(size_t failAfter) { SetAtomicWriteFaultForTesting(failAfter); }
  ~CWriteFault() { SetAtomicWriteFaultForTesting(std::nullopt); }
};

TEST_F(BoardFileTest, AWriteFailingAfterKBytesKeepsTheOldBoardAndLeavesNoTemporaryFile) {
  CBoardModel old;
  // An empty board's file, which no failed save may change.
  const std::string path = Save(old);
  const std::string before = ReadFileBytes(path);
  CBoardModel model;
  FillSampleBoard(model);
  const size_t length = BytesOf(model).size();
  // Failures come at the very start, after one byte, after the header, inside the data, and one
  // byte before the end.
  for (size_t k : {size_t{0}, size_t{1}, size_t{12}, size_t{4096}, length / 2, length - 1}) {
    SCOPED_TRACE(k);
    {
      CWriteFault fault(k);
      EXPECT_FALSE(SaveBoardFile(model, path));
    }
    EXPECT_EQ(ReadFileBytes(path), before);
    // A failed save leaves no temporary file beside the board.
    EXPECT_EQ(FolderEntries(m_folder.Path()), std::vector<std::string>{"board.qmr"});
    ASSERT_FALSE(m_boxes.Boxes().empty());
    EXPECT_EQ(m_boxes.Boxes().back().text,
              std::string(kBoardFileNotSavedText) + "\r\n" + path + "\r\n" + "디스크 공간이 부족합니다.");
  }
  // One box for each of the six failing saves.
  EXPECT_EQ(m_boxes.Boxes().size(), 6u);
  // Without the fault the same save goes through.
  EXPECT_TRUE(SaveBoardFile(model, path));
  EXPECT_EQ(ReadFileBytes(path), BytesOf(model));
}

TEST_F(BoardFileTest, AFolderInTheWayOrAMissingFolderFailsWithItsReason) {
  CBoardModel model;
  FillSampleBoard(model);
  const std::string folderTarget = m_folder.File("board.qmr");
  // A folder holding a file takes the board's name, and the save must leave that file as it was.
  std::filesystem::create_directory(folderTarget);
  WriteFileBytes(folderTarget + "/inside", "kept");
  struct Case {
    std::string path;
    const char* reason;
  };
  const Case cases[] = {{folderTarget, "같은 이름의 폴더가 있습니다."},
                        {m_folder.File("missing/board.qmr"), "폴더가 없습니다."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_FALSE(SaveBoardFile(model, c.path));
    ASSERT_FALSE(m_boxes.Boxes().empty());
    EXPECT_EQ(m_boxes.Boxes().back().text, std::string(kBoardFileNotSavedText) + "\r\n" + c.path + "\r\n" + c.reason);
  }
  EXPECT_EQ(ReadFileBytes(folderTarget + "/inside"), "kept");
  // The missing-folder case creates no folder.
  EXPECT_EQ(FolderEntries(m_folder.Path()), std::vector<std::string>{"board.qmr"});
}

}  // namespace
