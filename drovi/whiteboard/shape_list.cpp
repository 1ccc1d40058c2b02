#include "drovi/whiteboard/shape_list.h"

#include "drovi/whiteboard/ellipse_shape.h"
#include "drovi/whiteboard/line_shape.h"
#include "drovi/whiteboard/pen_shape.h"
#include "drovi/whiteboard/picture_shape.h"
#include "drovi/whiteboard/rect_shape.h"
#include "drovi/whiteboard/text_caption.h"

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

CShape* CShapeList::Append(std::unique_ptr<CShape> shape) {
  m_shapes.push_back(std::move(shape));
  return m_shapes.back().get();
}

CShape* CShapeList::AddShape(uint32_t kind, int x, int y, const CShapeStyle& style) {
  if (kind == kShapePicture) return nullptr;
  std::unique_ptr<CShape> shape = MakeShape(kind);
  if (!shape) return nullptr;
  shape->SetPenColor(style.penColor);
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
  if (!shape || !shape->LoadRecord(record)) return nullptr;
  // Shapes made later on this page must not repeat a loaded identifier.
  if (shape->Id() >= m_nextId && shape->Id() != UINT32_MAX) m_nextId = shape->Id() + 1;
  return Append(std::move(shape));
}

CShape* CShapeList::HitTest(int x, int y) const {
  for (auto it = m_shapes.rbegin(); it != m_shapes.rend(); ++it) {
    const CShape& shape = **it;
    if (!shape.Hidden() && shape.Rect().Contains(x, y)) return it->get();
  }
  return nullptr;
}

void CShapeList::DrawAll(QPainter& painter) const {
  for (const auto& shape : m_shapes) {
    if (shape->Highlighted())
      shape->DrawHighlight(painter);
    else
      shape->Draw(painter);
  }
}

void CShapeList::DrawAllOffset(QPainter& painter, int dx, int dy) const {
  for (const auto& shape : m_shapes) shape->DrawOffset(painter, dx, dy);
}

void CShapeList::HideAll() {
  for (auto& shape : m_shapes) shape->SetHidden(true);
}

void CShapeList::HideAllButPictures() {
  for (auto& shape : m_shapes)
    if (shape->Kind() != kShapePicture) shape->SetHidden(true);
}

void CShapeList::DeleteAll() { m_shapes.clear(); }
