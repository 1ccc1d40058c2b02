#pragma once
// Helpers of the board file tests: a board with every kind of shape, a
// comparable description of a page, and hand-made file bytes.
#include <QColor>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "drovi/whiteboard/board_file.h"
#include "drovi/whiteboard/pen_shape.h"
#include "drovi/whiteboard/picture_shape.h"
#include "drovi/whiteboard/text_caption.h"
#include "media/byte_io.h"

// Little-endian u32 as file bytes.
inline std::string Le32(uint32_t value) {
  std::string out(4, '\0');
  for (int i = 0; i < 4; ++i) out[static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
  return out;
}

// A record: size field, kind, identifier, then body (size defaults to the real one).
inline std::string RecordBytes(uint32_t kind, uint32_t id, const std::string& body, int64_t size = -1) {
  const auto sizeField = static_cast<uint32_t>(size < 0 ? 12 + body.size() : static_cast<uint64_t>(size));
  return Le32(sizeField) + Le32(kind) + Le32(id) + body;
}

// "QMRD", the page count, then each page's shape count and records.
inline std::string BoardBytes(const std::vector<std::vector<std::string>>& pages) {
  std::string out = "QMRD" + Le32(static_cast<uint32_t>(pages.size()));
  for (const auto& records : pages) {
    out += Le32(static_cast<uint32_t>(records.size()));
    for (const std::string& record : records) out += record;
  }
  return out;
}

// A picture whose colours change smoothly (JPEG keeps it closely), with one
// darker band, fill as its own colour.
inline void PaintGradient(CPictureShape& picture) {
  CDibImage& image = picture.Image();
  uint8_t* bits = image.Bits();
  for (int y = 0; y < image.Height(); ++y) {
    uint8_t* row = bits + static_cast<size_t>(image.Stride()) * static_cast<size_t>(y);
    for (int x = 0; x < image.Width(); ++x) {
      row[3 * x] = static_cast<uint8_t>(40 + x);          // blue
      row[3 * x + 1] = static_cast<uint8_t>(200 - y);     // green
      row[3 * x + 2] = static_cast<uint8_t>(y < 32 ? 90 : 160);  // red, a band
    }
  }
}

// Puts every kind of shape on two pages: page 1 a pen stroke, a line, a
// filled box, a hollow ellipse and a picture; page 2 a Korean text in its
// own font, a highlighter stroke over a box, and a second picture.
inline void FillSampleBoard(CBoardModel& model) {
  auto lock = model.Lock();
  CShapeStyle style;
  style.penColor = 0x0000C0;  // red
  style.penWidth = 3;
  CShapeList& first = model.Page(0);
  auto* pen = static_cast<CPenShape*>(first.AddShape(kShapePen, 20, 30, style));
  for (int i = 1; i < 12; ++i) pen->AddPoint(20 + 15 * i, 30 + (i % 3) * 20);
  style.penColor = 0x208000;  // green
  style.penWidth = 5;
  first.AddShape(kShapeLine, 40, 400, style)->SetRect(40, 400, 600, 300);
  style.penColor = 0x800000;  // dark blue
  style.penWidth = 2;
  style.fillColor = 0x40C0F0;  // yellow-orange
  style.hollow = false;
  first.AddShape(kShapeBox, 0, 0, style)->SetRect(300, 120, 460, 230);
  style.penColor = 0x101010;
  style.hollow = true;
  first.AddShape(kShapeEllipse, 0, 0, style)->SetRect(480, 60, 620, 180);
  CPictureShape* picture = first.AddBlankPicture(96, 64);
  PaintGradient(*picture);
  picture->SetRect(60, 150, 60 + 192, 150 + 128);  // stretched twice

  CShapeList& second = model.AddPage();
  style.penColor = 0x303030;
  style.font.height = -28;
  style.font.weight = 700;
  style.font.faceName = "나눔고딕";
  second.AddText(30, 40, 600, 160, "판서 준비: 두 번째 쪽\n색과 굵기를 되살립니다", style);
  style.penColor = 0x008000;
  style.fillColor = 0xE0E0FF;
  style.hollow = false;
  second.AddShape(kShapeBox, 0, 0, style)->SetRect(80, 220, 300, 330);
  style.penColor = 0x00FFFF;  // yellow highlighter
  style.penWidth = 16;
  auto* marker = static_cast<CPenShape*>(second.AddShape(kShapeHighlighter, 60, 270, style));
  marker->AddPoint(340, 280);
  marker->AddPoint(520, 262);
  CPictureShape* photo = second.AddBlankPicture(128, 96);
  PaintGradient(*photo);
  photo->SetRect(400, 320, 528, 416);
}

// One line per shape: every field a record holds, but a picture by its size
// rather than its JPEG bytes (which a second encoding changes).
inline std::string DescribeShape(CShape& shape) {
  std::ostringstream out;
  out << "kind " << shape.Kind() << " id " << shape.Id() << " rect " << shape.Rect().left << ","
      << shape.Rect().top << "," << shape.Rect().right << "," << shape.Rect().bottom;
  if (shape.Kind() == kShapePicture) {
    const CDibImage& image = static_cast<CPictureShape&>(shape).Image();
    out << " picture " << image.Width() << "x" << image.Height();
    return out.str();
  }
  const uint32_t size = shape.RecordSize();
  const uint8_t* record = shape.BuildRecord();
  out << " record";
  for (uint32_t i = 0; i < size; ++i) out << ' ' << static_cast<int>(record[i]);
  shape.FreeRecord();
  return out.str();
}

inline std::vector<std::string> DescribePage(CShapeList& page) {
  std::vector<std::string> shapes;
  for (const auto& shape : page.Shapes()) shapes.push_back(DescribeShape(*shape));
  return shapes;
}

// The bytes read as a board file from memory.
inline EBoardFileRead ReadBoardBytes(std::string_view bytes, std::vector<std::unique_ptr<CShapeList>>& pages) {
  CMemoryByteReader in(bytes.data(), bytes.size());
  return ReadBoardFile(in, pages);
}
