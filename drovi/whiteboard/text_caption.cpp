/*
 * Draws a text caption, plainly or over a white box, and converts it to and from its fixed-size
 * record.
 */
#include "drovi/whiteboard/text_caption.h"

#include <cstring>

#include "platform/text_encoding.h"

// Subtracting (dx, dy) moves the text into the scrolled view.
void CTextCaption::DrawOffset(QPainter& painter, int dx, int dy) const {
  if (Hidden()) return;
  PaintWrappedText(painter, m_rect.Shifted(-dx, -dy), m_text, m_font.ToQFont(), m_penColor);
}

void CTextCaption::DrawHighlight(QPainter& painter) const {
  if (Hidden()) return;
  const ColorRef white = 0xFFFFFF;
  // The highlight form draws at m_rect with no scroll offset: a 1-pixel black outline filled
  // white, with the text over it.
  PaintRectangle(painter, m_rect, {0, 1, ERasterOp::kCopyPen}, &white);
  PaintWrappedText(painter, m_rect, m_text, m_font.ToQFont(), m_penColor);
}

void CTextCaption::WriteRecordBody(uint8_t* body) const {
  WriteFrameFields(body);
  // Font starts at body offset 29 and text at 29 + 60 = 89. SetText keeps at most 2047 bytes, so
  // the zeroed buffer always leaves a terminating zero.
  m_font.Write(body + kShapeFrameFieldsSize);
  std::memcpy(body + kShapeFrameFieldsSize + kLogFontSize, m_text.data(), m_text.size());
}

bool CTextCaption::ReadRecordBody(std::span<const uint8_t> body) {
  // The body must hold 2149 - 12 = 2137 bytes. This already covers the 29 frame bytes, so the
  // result of ReadFrameFields is not needed.
  if (body.size() < kTextRecordSize - kShapeRecordHeaderSize) return false;
  ReadFrameFields(body);
  m_font = CLogFont::Read(body.data() + kShapeFrameFieldsSize);
  const char* text = reinterpret_cast<const char*>(body.data() + kShapeFrameFieldsSize + kLogFontSize);
  // strnlen stops at 2048, so a field with no zero byte still yields a bounded string.
  SetText(FileTextToUtf8(std::string(text, strnlen(text, kTextFieldSize))));
  return true;
}
