#pragma once
// CShape: one drawing object of the whiteboard. The kinds derive from it; each
// draws itself plainly, highlighted or shifted by the board's scroll position,
// moves, and turns itself into a record of the board file and back.
//
// Every record starts with three little-endian u32: the record size in bytes
// (this field included), the kind and the identifier. The fields after them
// belong to the kind (see each class).
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "drovi/whiteboard/log_font.h"
#include "drovi/whiteboard/shape_painting.h"
#include "drovi/whiteboard/shape_rect.h"

class QPainter;

enum EShapeKind : uint32_t {
  kShapePen = 1,
  kShapeLine = 2,
  kShapeBox = 3,
  kShapeEllipse = 4,
  kShapeText = 5,
  kShapePicture = 6,
  kShapeHighlighter = 7,
};

inline constexpr size_t kShapeRecordHeaderSize = 12;
// Rectangle, pen width, pen colour, fill colour and hollow byte after the header.
inline constexpr size_t kShapeFrameFieldsSize = 29;
// The grey pen of highlighted lines, boxes and ellipses.
inline constexpr ColorRef kHighlightColor = RgbRef(127, 127, 127);
inline constexpr int kHighlightPenWidth = 5;

class CShape {
 public:
  CShape() = default;
  virtual ~CShape() = default;
  CShape(const CShape&) = delete;
  CShape& operator=(const CShape&) = delete;

  // Draws with every coordinate reduced by (dx, dy). Nothing when hidden.
  virtual void DrawOffset(QPainter& painter, int dx, int dy) const;
  // Draws the highlighted form. Nothing when hidden.
  virtual void DrawHighlight(QPainter& painter) const;
  void Draw(QPainter& painter) const { DrawOffset(painter, 0, 0); }
  virtual void Move(int dx, int dy);

  // The record: RecordSize computes and stores the size; BuildRecord computes
  // it again (the shape may have changed since) and fills a buffer of that
  // size that the shape keeps until FreeRecord.
  uint32_t RecordSize();
  const uint8_t* BuildRecord();
  void FreeRecord();
  // Reads the identifier and the kind's fields from a record (header
  // included); fields beyond the record's end stay as they were. False when the
  // record is shorter than its kind needs.
  bool LoadRecord(std::span<const uint8_t> record);

  void SetRect(int left, int top, int right, int bottom) { m_rect = {left, top, right, bottom}; }
  void SetRect(const CShapeRect& rect) { m_rect = rect; }
  const CShapeRect& Rect() const { return m_rect; }
  void SetKind(uint32_t kind) { m_kind = kind; }
  uint32_t Kind() const { return m_kind; }
  void SetId(uint32_t id) { m_id = id; }
  uint32_t Id() const { return m_id; }

  bool Highlighted() const { return m_highlighted; }
  void SetHighlighted(bool on) { m_highlighted = on; }
  bool Hidden() const { return m_hidden; }
  void SetHidden(bool on) { m_hidden = on; }

  ColorRef PenColor() const { return m_penColor; }
  void SetPenColor(ColorRef color) { m_penColor = color; }
  ColorRef FillColor() const { return m_fillColor; }
  void SetFillColor(ColorRef color) { m_fillColor = color; }
  int PenWidth() const { return m_penWidth; }
  void SetPenWidth(int width) { m_penWidth = width; }
  bool Hollow() const { return m_hollow; }
  void SetHollow(bool on) { m_hollow = on; }
  const CLogFont& Font() const { return m_font; }
  void SetFont(const CLogFont& font) { m_font = font; }

 protected:
  // Size of the whole record and its fields after the header.
  virtual size_t ComputeRecordSize() { return kShapeRecordHeaderSize; }
  virtual void WriteRecordBody(uint8_t* /*body*/) const {}
  virtual bool ReadRecordBody(std::span<const uint8_t> /*body*/) { return true; }
  // Frees what ComputeRecordSize kept for the body.
  virtual void DropRecordData() {}

  // The 29 bytes shared by lines, boxes, ellipses and texts.
  void WriteFrameFields(uint8_t* out) const;
  bool ReadFrameFields(std::span<const uint8_t> in);
  // The fill colour, or null for the hollow brush.
  const ColorRef* Brush() const { return m_hollow ? nullptr : &m_fillColor; }
  CGdiPen Pen() const { return {m_penColor, m_penWidth, ERasterOp::kCopyPen}; }

  CShapeRect m_rect;
  ColorRef m_penColor = 0;
  ColorRef m_fillColor = 0xFFFFFF;
  int m_penWidth = 1;
  bool m_hollow = true;
  CLogFont m_font;

 private:
  bool m_highlighted = false;
  bool m_hidden = false;
  uint32_t m_id = 0;
  uint32_t m_kind = 0;
  std::vector<uint8_t> m_record;
  uint32_t m_recordSize = 0;
};

// Coordinates and widths read from a file are kept within these bounds, so a
// damaged record cannot make the arithmetic of drawing overflow.
inline constexpr int32_t kMaxShapeCoordinate = 1 << 20;
inline constexpr int kMaxPenWidth = 1000;
int32_t ClampCoordinate(int32_t value);
