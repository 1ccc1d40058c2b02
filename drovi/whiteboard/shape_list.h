#pragma once
// CShapeList: one page of the whiteboard, its shapes in drawing order (the
// newest last). Shapes get identifiers from 1 in the order they are made.
// Not locked: the board that owns the pages guards them (see CBoardModel).
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "drovi/whiteboard/shape.h"

class CTextCaption;
class CPictureShape;
class IByteReader;
class IByteWriter;

// The board's current drawing settings that new shapes take.
struct CShapeStyle {
  ColorRef penColor = 0;
  ColorRef fillColor = 0xFFFFFF;
  int penWidth = 1;
  bool hollow = true;
  CLogFont font;
};

class CShapeList {
 public:
  CShapeList() = default;
  CShapeList(const CShapeList&) = delete;
  CShapeList& operator=(const CShapeList&) = delete;

  // A new shape of kind 1-5 or 7 started at (x, y) with the style: pen and
  // highlighter strokes get their first point, lines, boxes and ellipses the
  // rectangle (x, y, x, y), a text its left and top. Null for kind 6 and for
  // kinds outside 1-7.
  CShape* AddShape(uint32_t kind, int x, int y, const CShapeStyle& style);
  CTextCaption* AddText(int left, int top, int right, int bottom, const std::string& text,
                        const CShapeStyle& style);
  // A picture from a BMP, JPEG or GIF file; null when it does not load.
  CPictureShape* AddPicture(const std::string& path);
  // A picture already loaded (so it can be decoded before the board is
  // locked); null for none.
  CPictureShape* AddPicture(std::unique_ptr<CPictureShape> picture);
  // A white 24-bit picture of width × height; null when the size makes none.
  CPictureShape* AddBlankPicture(int width, int height);
  // A shape of the kind read from a board file record (header included).
  // Null, and nothing added, for a kind outside 1-7 or a record too short for
  // its kind.
  CShape* AddFromRecord(uint32_t kind, std::span<const uint8_t> record);

  // One page of the board file: the number of shapes written (u32), then
  // their records, oldest first. Hidden shapes and pictures without a picture
  // show nothing and are left out. False on a write error, or when a picture
  // cannot be encoded.
  bool Save(IByteWriter& out);
  // Reads one page that Save wrote and appends its shapes; records of a kind
  // outside 1-7 are skipped. Every amount is checked against the bytes left
  // before anything is allocated for it. False when the page is damaged (a
  // count or size the bytes cannot hold, a record that is not whole, a
  // picture that does not decode); what was read so far stays, for the
  // caller to drop with the page.
  bool Load(IByteReader& in);

  // The newest shape that is not hidden and whose rectangle contains the point.
  CShape* HitTest(int x, int y) const;

  // Every shape in order, highlighted ones in their highlight form.
  void DrawAll(QPainter& painter) const;
  // Every shape in order, shifted by (-dx, -dy).
  void DrawAllOffset(QPainter& painter, int dx, int dy) const;

  void HideAll();
  void HideAllButPictures();
  // Frees every shape; pointers to them become invalid.
  void DeleteAll();

  const std::vector<std::unique_ptr<CShape>>& Shapes() const { return m_shapes; }
  size_t Count() const { return m_shapes.size(); }
  uint32_t NextId() const { return m_nextId; }

  // An empty shape of the class that draws the kind (with the kind set), or
  // null for a kind outside 1-7.
  static std::unique_ptr<CShape> MakeShape(uint32_t kind);

 private:
  CShape* Append(std::unique_ptr<CShape> shape);

  std::vector<std::unique_ptr<CShape>> m_shapes;
  uint32_t m_nextId = 1;
};
