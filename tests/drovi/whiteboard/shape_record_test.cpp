// Shape records of the board file: sizes, byte layout and the round trip of
// every kind.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cstring>
#include <vector>

#include "drovi/whiteboard/pen_shape.h"
#include "drovi/whiteboard/picture_shape.h"
#include "drovi/whiteboard/shape_list.h"
#include "drovi/whiteboard/text_caption.h"
#include "media/little_endian.h"
#include "platform/text_encoding.h"

namespace {

// The buffer from BuildRecord is RecordSize bytes long and belongs to the shape, so it is copied
// before FreeRecord.
std::vector<uint8_t> RecordOf(CShape& shape) {
  const uint32_t size = shape.RecordSize();
  const uint8_t* record = shape.BuildRecord();
  std::vector<uint8_t> bytes(record, record + size);
  shape.FreeRecord();
  return bytes;
}

// Every field differs from its default, so a field that is dropped or swapped in a record shows
// up.
CShapeStyle SampleStyle() {
  CShapeStyle style;
  style.penColor = RgbRef(10, 20, 30);
  style.fillColor = RgbRef(200, 100, 50);
  style.penWidth = 3;
  style.hollow = false;
  style.font.height = -18;
  style.font.weight = 700;
  style.font.italic = 1;
  return style;
}

// Record layout: size at 0, kind at 4, identifier at 8 (2, because the pen took 1), then the
// signed left, top, right and bottom at 12..24. Pen width follows at 28, pen colour at 32 and fill
// colour at 36, and a single byte closes the record at 40. That byte is 1 for a line and 0 for the
// box and ellipse with this non-hollow style.
TEST(ShapeRecord, FramedShapesAre41BytesInFieldOrder) {
  for (uint32_t kind : {kShapeLine, kShapeBox, kShapeEllipse}) {
    SCOPED_TRACE(kind);
    CShapeList page;
    page.AddShape(kShapePen, 0, 0, CShapeStyle{});  // identifier 1
    CShape* shape = page.AddShape(kind, -5, 6, SampleStyle());
    shape->SetRect(-5, 6, 70, 80);
    const std::vector<uint8_t> record = RecordOf(*shape);
    ASSERT_EQ(record.size(), 41u);
    const uint8_t* p = record.data();
    EXPECT_EQ(GetLe32(p), 41u);
    EXPECT_EQ(GetLe32(p + 4), kind);
    EXPECT_EQ(GetLe32(p + 8), 2u);
    EXPECT_EQ(GetLeInt32(p + 12), -5);
    EXPECT_EQ(GetLeInt32(p + 16), 6);
    EXPECT_EQ(GetLeInt32(p + 20), 70);
    EXPECT_EQ(GetLeInt32(p + 24), 80);
    EXPECT_EQ(GetLe32(p + 28), 3u);
    EXPECT_EQ(GetLe32(p + 32), RgbRef(10, 20, 30));
    // A line keeps the board's fill colour out of its record.
    EXPECT_EQ(GetLe32(p + 36), kind == kShapeLine ? 0xFFFFFFu : RgbRef(200, 100, 50));
    EXPECT_EQ(p[40], kind == kShapeLine ? 1 : 0);
  }
}

// A stroke record has a 25-byte fixed part plus 8 bytes per point. The starting point counts too,
// so 999 added points give 1000 points and 8025 bytes. The pen width is at 12 and the point count
// at 20, with the first point's x and y at 24 and 28.
TEST(ShapeRecord, StrokesAre25PlusEightBytesAPoint) {
  for (uint32_t kind : {kShapePen, kShapeHighlighter}) {
    for (int extra : {0, 1, 999}) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << " points " << extra + 1);
      CShapeList page;
      auto* pen = static_cast<CPenShape*>(page.AddShape(kind, 7, -8, SampleStyle()));
      for (int i = 0; i < extra; ++i) pen->AddPoint(i, 2 * i);
      const std::vector<uint8_t> record = RecordOf(*pen);
      const size_t n = static_cast<size_t>(extra) + 1;
      ASSERT_EQ(record.size(), 25 + 8 * n);
      EXPECT_EQ(GetLe32(record.data() + 12), 3u);
      EXPECT_EQ(GetLe32(record.data() + 20), n);
      EXPECT_EQ(GetLeInt32(record.data() + 24), 7);
      EXPECT_EQ(GetLeInt32(record.data() + 28), -8);
      EXPECT_EQ(record.back(), 0);
    }
  }
}

// A text record has a fixed size of 2149 bytes. The 2048-byte text field begins at 101 and runs to
// the end, 101 + 2048 = 2149. Longer text is cut so that a zero still fits and no character is
// split, and the caption's Text() holds the same cut text.
TEST(ShapeRecord, TextsAreAlways2149Bytes) {
  for (const std::string& text : {std::string(), std::string("안녕하세요 board"),
                                  std::string(3000, 'x'), std::string(1500, '\xEA')}) {
    CShapeList page;
    CTextCaption* caption = page.AddText(1, 2, 300, 40, FileTextToUtf8(text), SampleStyle());
    const std::vector<uint8_t> record = RecordOf(*caption);
    ASSERT_EQ(record.size(), 2149u);
    EXPECT_EQ(GetLe32(record.data()), 2149u);
    // The text field always ends in a zero and holds whole characters.
    const char* field = reinterpret_cast<const char*>(record.data() + 101);
    const std::string stored(field, strnlen(field, 2048));
    EXPECT_LT(stored.size(), 2048u);
    EXPECT_TRUE(IsValidUtf8(stored));
    EXPECT_EQ(stored, caption->Text());
  }
}

// Each shape's record is loaded into a second list and rebuilt; the bytes must be identical. The
// loaded shape keeps its kind and identifier and comes back visible.
TEST(ShapeRecord, EveryKindSurvivesTheRoundTrip) {
  CShapeList page;
  const CShapeStyle style = SampleStyle();
  for (uint32_t kind : {kShapeLine, kShapeBox, kShapeEllipse}) page.AddShape(kind, 3, 4, style)->SetRect(3, 4, 50, 60);
  auto* pen = static_cast<CPenShape*>(page.AddShape(kShapePen, 1, 1, style));
  auto* marker = static_cast<CPenShape*>(page.AddShape(kShapeHighlighter, 2, 2, style));
  for (int i = 0; i < 20; ++i) {
    pen->AddPoint(i, -i);
    marker->AddPoint(-i, i);
  }
  page.AddText(5, 6, 200, 100, "칠판 위의 글\r\n둘째 줄", style);

  CShapeList copy;
  for (const auto& shape : page.Shapes()) {
    SCOPED_TRACE(shape->Kind());
    const std::vector<uint8_t> record = RecordOf(*shape);
    CShape* loaded = copy.AddFromRecord(shape->Kind(), record);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Kind(), shape->Kind());
    EXPECT_EQ(loaded->Id(), shape->Id());
    EXPECT_FALSE(loaded->Hidden());
    EXPECT_EQ(RecordOf(*loaded), record);
  }
  auto* text = static_cast<CTextCaption*>(copy.Shapes().back().get());
  EXPECT_EQ(text->Text(), "칠판 위의 글\r\n둘째 줄");
  EXPECT_EQ(text->Font(), style.font);
  // Shapes()[3] and [4] are the pen and the highlighter, by the order they were added after the
  // three framed shapes.
  EXPECT_TRUE(static_cast<CPenShape*>(copy.Shapes()[4].get())->Highlighter());
  EXPECT_FALSE(static_cast<CPenShape*>(copy.Shapes()[3].get())->Highlighter());
  // Shapes made after loading do not repeat a loaded identifier.
  EXPECT_EQ(copy.AddShape(kShapeBox, 0, 0, style)->Id(), page.NextId());
}

// A highlighter loaded from its record must still draw by AND: cyan (0, 255, 255) AND yellow (255,
// 255, 0) gives green (0, 255, 0). Row 35 lies outside the width-9 stroke at row 20 and stays
// cyan.
TEST(ShapeRecord, AReloadedHighlighterStillMasksWhatLiesBelow) {
  CShapeList page;
  CShapeStyle style;
  style.penColor = RgbRef(255, 255, 0);
  style.penWidth = 9;
  auto* marker = static_cast<CPenShape*>(page.AddShape(kShapeHighlighter, 5, 20, style));
  marker->AddPoint(35, 20);
  const std::vector<uint8_t> record = RecordOf(*marker);

  CShapeList copy;
  CShape* loaded = copy.AddFromRecord(kShapeHighlighter, record);
  ASSERT_NE(loaded, nullptr);
  QImage image(40, 40, QImage::Format_RGB32);
  image.fill(QColor(0, 255, 255));  // cyan
  {
    QPainter painter(&image);
    copy.DrawAll(painter);
  }
  // Cyan AND yellow is green.
  EXPECT_EQ(image.pixelColor(20, 20), QColor(0, 255, 0));
  EXPECT_EQ(image.pixelColor(20, 35), QColor(0, 255, 255));
}

// A picture record is a 32-byte header followed by a complete JPEG. The JPEG's length is at 28,
// its left edge at 12 and its bottom at 24: 20 + 48 = 68 after the move. The data must start with
// FF D8 and end with FF D9, the JPEG start and end markers.
TEST(ShapeRecord, PicturesCarryACompleteJpegFile) {
  CShapeList page;
  CPictureShape* picture = page.AddBlankPicture(64, 48);
  ASSERT_NE(picture, nullptr);
  uint8_t* bits = picture->Image().Bits();
  // This zeroes the first 24 rows of the image buffer.
  std::memset(bits, 0, static_cast<size_t>(picture->Image().Stride()) * 24);  // bottom half black
  picture->Move(10, 20);
  const std::vector<uint8_t> record = RecordOf(*picture);
  ASSERT_GT(record.size(), 36u);
  const uint32_t n = GetLe32(record.data() + 28);
  EXPECT_EQ(record.size(), 32u + n);
  EXPECT_EQ(GetLeInt32(record.data() + 12), 10);
  EXPECT_EQ(GetLeInt32(record.data() + 24), 68);
  EXPECT_EQ(record[32], 0xFF);
  EXPECT_EQ(record[33], 0xD8);
  EXPECT_EQ(record[record.size() - 2], 0xFF);
  EXPECT_EQ(record.back(), 0xD9);

  CShapeList copy;
  auto* loaded = static_cast<CPictureShape*>(copy.AddFromRecord(kShapePicture, record));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->Rect(), (CShapeRect{10, 20, 74, 68}));
  ASSERT_EQ(loaded->Image().Width(), 64);
  ASSERT_EQ(loaded->Image().Height(), 48);
  // JPEG is lossy, so the reloaded pixels are checked against loose bounds rather than exact
  // values.
  EXPECT_LT(loaded->Image().Bits()[0], 16);                                          // black stays black
  EXPECT_GT(loaded->Image().Bits()[static_cast<size_t>(loaded->Image().Stride()) * 40], 240);  // white
}

// The record's text field at 101 and its 32-byte face name at 41 + 28 are overwritten with CP949
// bytes. The loader must return both as UTF-8. The face field is zeroed first so no bytes of the
// old name remain.
TEST(ShapeRecord, TextWrittenInCp949IsRead) {
  CShapeList page;
  CTextCaption* caption = page.AddText(0, 0, 10, 10, "", CShapeStyle{});
  std::vector<uint8_t> record = RecordOf(*caption);
  const std::string cp949 = Utf8ToCp949("한글 칠판");
  std::memcpy(record.data() + 101, cp949.data(), cp949.size());
  const std::string face = Utf8ToCp949("돋움");
  std::memset(record.data() + 41 + 28, 0, 32);
  std::memcpy(record.data() + 41 + 28, face.data(), face.size());
  auto* loaded = static_cast<CTextCaption*>(page.AddFromRecord(kShapeText, record));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->Text(), "한글 칠판");
  EXPECT_EQ(loaded->Font().faceName, "돋움");
}

// A record cut short by two bytes is refused for every kind. So are kinds 0 and 8, a box record
// only 8 bytes long, and a picture whose JPEG length at 28 runs past the record's end. None of
// them may add a shape.
TEST(ShapeRecord, DamagedRecordsAddNothing) {
  CShapeList source;
  source.AddShape(kShapeBox, 0, 0, CShapeStyle{});
  source.AddText(0, 0, 1, 1, "x", CShapeStyle{});
  auto* pen = static_cast<CPenShape*>(source.AddShape(kShapePen, 0, 0, CShapeStyle{}));
  pen->AddPoint(1, 1);
  CPictureShape* picture = source.AddBlankPicture(8, 8);
  ASSERT_NE(picture, nullptr);

  CShapeList page;
  for (const auto& shape : source.Shapes()) {
    SCOPED_TRACE(shape->Kind());
    std::vector<uint8_t> record = RecordOf(*shape);
    record.resize(record.size() - 2);
    EXPECT_EQ(page.AddFromRecord(shape->Kind(), record), nullptr);
  }
  std::vector<uint8_t> record = RecordOf(*source.Shapes().front());
  EXPECT_EQ(page.AddFromRecord(0, record), nullptr);
  EXPECT_EQ(page.AddFromRecord(8, record), nullptr);
  EXPECT_EQ(page.AddFromRecord(kShapeBox, std::span<const uint8_t>(record.data(), 8)), nullptr);
  // A picture whose JPEG length runs past the record.
  std::vector<uint8_t> picRecord = RecordOf(*picture);
  PutLe32(picRecord.data() + 28, 0x7FFFFFFF);
  EXPECT_EQ(page.AddFromRecord(kShapePicture, picRecord), nullptr);
  EXPECT_EQ(page.Count(), 0u);
}

}  // namespace
