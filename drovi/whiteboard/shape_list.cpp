/*
 * Keeps one page of shapes and converts the page section of the board file to shapes and back.
 * MakeShape picks the class for a kind. AddShape, AddText, the picture adders and AddFromRecord
 * all end in Append. All but AddFromRecord take the next identifier from m_nextId; AddFromRecord
 * keeps the loaded identifier and moves m_nextId past it. Save writes a count, then each visible
 * shape's record, building and freeing one record buffer at a time. Load checks every length
 * against the reader's remaining bytes before allocating. It then checks each record with
 * IsWholeShapeRecord before handing it to AddFromRecord.
 */
#include "drovi/whiteboard/shape_list.h"

#include <algorithm>

#include "drovi/whiteboard/board_record_check.h"
#include "drovi/whiteboard/ellipse_shape.h"
#include "drovi/whiteboard/line_shape.h"
#include "drovi/whiteboard/pen_shape.h"
#include "drovi/whiteboard/picture_shape.h"
#include "drovi/whiteboard/rect_shape.h"
#include "drovi/whiteboard/text_caption.h"
#include "media/byte_io.h"
#include "media/little_endian.h"

namespace {

// Reads exactly size bytes; false when the bytes end first.
bool ReadExactly(IByteReader& in, uint8_t* out, size_t size) {
  // A Read may return fewer bytes than asked for, so it loops; a return of zero means the bytes
  // have ended.
  while (size > 0) {
    const size_t got = in.Read(out, size);
    if (got == 0) return false;
    out += got;
    size -= got;
  }
  return true;
}

// Both the count and the loop in Save use this test, so the count written matches the records that
// follow.
bool ShowsSomething(const CShape& shape) {
  if (shape.Hidden()) return false;
  if (shape.Kind() == kShapePicture) return !static_cast<const CPictureShape&>(shape).Image().IsEmpty();
  return true;
}

// The JPEG length field of a picture record.
constexpr size_t kPictureLengthOffset = 28;

}  // namespace

// Pen and highlighter share CPenShape and differ only by its highlighter flag; an unknown kind
// returns before SetKind is reached.
std::unique_ptr<CShape> CShapeList::MakeShape(uint32_t kind) {
  std::unique_ptr<CShape> shape;
  switch (kind) {
    case kShapePen:
    case kShapeHighlighter: {
      auto pen = std::make_unique<CPenShape>();
      pen->SetHighlighter(kind == kShapeHighlighter);
      shape = std::move(pen);
      break;
    }
    case kShapeLine:
      shape = std::make_unique<CLineShape>();
      break;
    case kShapeBox:
      shape = std::make_unique<CRectShape>();
      break;
    case kShapeEllipse:
      shape = std::make_unique<CEllipseShape>();
      break;
    case kShapeText:
      shape = std::make_unique<CTextCaption>();
      break;
    case kShapePicture:
      shape = std::make_unique<CPictureShape>();
      break;
    default:
      return nullptr;
  }
  shape->SetKind(kind);
  return shape;
}

// The list owns the shape; the returned pointer stays valid until DeleteAll.
CShape* CShapeList::Append(std::unique_ptr<CShape> shape) {
  m_shapes.push_back(std::move(shape));
  return m_shapes.back().get();
}

CShape* CShapeList::AddShape(uint32_t kind, int x, int y, const CShapeStyle& style) {
  // A picture needs its image, so it is made only by AddPicture or AddBlankPicture.
  if (kind == kShapePicture) return nullptr;
  std::unique_ptr<CShape> shape = MakeShape(kind);
  if (!shape) return nullptr;
  shape->SetPenColor(style.penColor);
  // A text's right and bottom are set to 0 here; its pen width is not set and stays 1.
  switch (kind) {
    case kShapePen:
    case kShapeHighlighter:
      static_cast<CPenShape*>(shape.get())->AddPoint(x, y);
      shape->SetPenWidth(style.penWidth);
      break;
    case kShapeLine:
      shape->SetRect(x, y, x, y);
      shape->SetPenWidth(style.penWidth);
      break;
    case kShapeBox:
    case kShapeEllipse:
      shape->SetRect(x, y, x, y);
      shape->SetPenWidth(style.penWidth);
      shape->SetFillColor(style.fillColor);
      shape->SetHollow(style.hollow);
      break;
    case kShapeText:
      shape->SetRect(x, y, 0, 0);
      shape->SetFillColor(style.fillColor);
      shape->SetFont(style.font);
      break;
  }
  // The identifier is taken only once the shape exists, so a refused kind uses none up. On a new
  // list the first shape gets 1 and m_nextId becomes 2.
  shape->SetId(m_nextId++);
  return Append(std::move(shape));
}

CTextCaption* CShapeList::AddText(int left, int top, int right, int bottom, const std::string& text,
                                  const CShapeStyle& style) {
  auto shape = std::make_unique<CTextCaption>();
  shape->SetKind(kShapeText);
  shape->SetRect(left, top, right, bottom);
  shape->SetText(text);
  shape->SetPenColor(style.penColor);
  shape->SetFillColor(style.fillColor);
  shape->SetFont(style.font);
  shape->SetId(m_nextId++);
  return static_cast<CTextCaption*>(Append(std::move(shape)));
}

CPictureShape* CShapeList::AddPicture(const std::string& path) {
  auto shape = std::make_unique<CPictureShape>();
  if (!shape->LoadFile(path)) return nullptr;
  return AddPicture(std::move(shape));
}

CPictureShape* CShapeList::AddPicture(std::unique_ptr<CPictureShape> shape) {
  if (!shape) return nullptr;
  shape->SetKind(kShapePicture);
  shape->SetId(m_nextId++);
  return static_cast<CPictureShape*>(Append(std::move(shape)));
}

CPictureShape* CShapeList::AddBlankPicture(int width, int height) {
  auto shape = std::make_unique<CPictureShape>();
  if (!shape->CreateBlank(width, height)) return nullptr;
  shape->SetKind(kShapePicture);
  shape->SetId(m_nextId++);
  return static_cast<CPictureShape*>(Append(std::move(shape)));
}

CShape* CShapeList::AddFromRecord(uint32_t kind, std::span<const uint8_t> record) {
  std::unique_ptr<CShape> shape = MakeShape(kind);
  // A record that fails to load is freed with the unique_ptr and nothing is appended. Loading
  // identifier 7 when the next is 3 makes the next 8. UINT32_MAX leaves it alone, because adding
  // one would wrap to 0.
  if (!shape || !shape->LoadRecord(record)) return nullptr;
  // Shapes made later on this page must not repeat a loaded identifier.
  if (shape->Id() >= m_nextId && shape->Id() != UINT32_MAX) m_nextId = shape->Id() + 1;
  return Append(std::move(shape));
}

CShape* CShapeList::HitTest(int x, int y) const {
  // It searches from the newest shape backward, so the shape drawn on top wins. Only the rectangle
  // is tested, so a stroke or ellipse is hit anywhere in its box.
  for (auto it = m_shapes.rbegin(); it != m_shapes.rend(); ++it) {
    const CShape& shape = **it;
    if (!shape.Hidden() && shape.Rect().Contains(x, y)) return it->get();
  }
  return nullptr;
}

void CShapeList::DrawAll(QPainter& painter) const {
  for (const auto& shape : m_shapes) {
    // Hidden shapes are not skipped here; each shape's draw methods draw nothing when it is
    // hidden.
    if (shape->Highlighted())
      shape->DrawHighlight(painter);
    else
      shape->Draw(painter);
  }
}

void CShapeList::DrawAllOffset(QPainter& painter, int dx, int dy) const {
  // The highlight form is never used here; highlighted shapes draw plainly.
  for (const auto& shape : m_shapes) shape->DrawOffset(painter, dx, dy);
}

void CShapeList::HideAll() {
  for (auto& shape : m_shapes) shape->SetHidden(true);
}

void CShapeList::HideAllButPictures() {
  for (auto& shape : m_shapes)
    if (shape->Kind() != kShapePicture) shape->SetHidden(true);
}

// m_nextId is not reset, so shapes made afterwards continue the numbering.
void CShapeList::DeleteAll() { m_shapes.clear(); }

bool CShapeList::Save(IByteWriter& out) {
  const auto saved = static_cast<uint32_t>(
      std::count_if(m_shapes.begin(), m_shapes.end(), [](const auto& shape) { return ShowsSomething(*shape); }));
  uint8_t count[4];
  PutLe32(count, saved);
  if (!out.Write(count, sizeof count)) return false;
  for (const auto& shape : m_shapes) {
    if (!ShowsSomething(*shape)) continue;
    const uint32_t size = shape->RecordSize();
    const uint8_t* record = shape->BuildRecord();
    // A picture whose encoder failed would come back as a picture that
    // cannot be read.
    const bool encoded = shape->Kind() != kShapePicture || GetLe32(record + kPictureLengthOffset) > 0;
    // The record is freed before the result is checked, so a failed write also releases the
    // buffer.
    const bool written = encoded && out.Write(record, size);
    shape->FreeRecord();
    if (!written) return false;
  }
  return true;
}

bool CShapeList::Load(IByteReader& in) {
  uint8_t field[4];
  if (!ReadExactly(in, field, sizeof field)) return false;
  // Example: with 120 bytes left, at most 10 records of 12 bytes fit, so a count of 11 is refused
  // before the loop.
  const uint64_t count = GetLe32(field);
  // Every record takes at least its header.
  if (count > in.Remaining() / kShapeRecordHeaderSize) return false;
  std::vector<uint8_t> record;
  for (uint64_t i = 0; i < count; ++i) {
    if (!ReadExactly(in, field, sizeof field)) return false;
    const uint32_t size = GetLe32(field);
    // The size counts its own 4-byte field, which is already read, so size - 4 bytes remain to
    // read. Refusing sizes below 12 also keeps that subtraction from wrapping.
    if (size < kShapeRecordHeaderSize || size - sizeof field > in.Remaining()) return false;
    record.resize(size);
    // The consumed size field is put back, so the buffer is the whole record Save wrote and the
    // header offsets used by LoadRecord line up.
    PutLe32(record.data(), size);
    if (!ReadExactly(in, record.data() + sizeof field, size - sizeof field)) return false;
    const uint32_t kind = GetLe32(record.data() + 4);
    // An unknown kind is skipped only after its bytes have been read, so the reader already stands
    // at the next record.
    if (kind < kShapePen || kind > kShapeHighlighter) continue;  // a kind this board does not know
    // The first bad record stops the load; shapes appended before it stay in the list.
    if (!IsWholeShapeRecord(kind, record) || AddFromRecord(kind, record) == nullptr) return false;
  }
  return true;
}
