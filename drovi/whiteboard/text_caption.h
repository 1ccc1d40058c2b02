#pragma once
// CTextCaption (kind 5): text word-wrapped in its rectangle in the pen colour
// and the shape's font, on a transparent background.
// Record (always 2149 bytes): header; the 29 bytes of a line; the 60-byte
// font; the text in a 2048-byte zero-padded field. The text is written as
// UTF-8 (cut to 2047 bytes at a character boundary) and read as UTF-8, or as
// CP949 when it is not UTF-8.
#include <string>

#include "drovi/whiteboard/framed_shape.h"

inline constexpr size_t kTextFieldSize = 2048;
inline constexpr size_t kTextRecordSize =
    kShapeRecordHeaderSize + kShapeFrameFieldsSize + kLogFontSize + kTextFieldSize;

class CTextCaption : public CFramedShape {
 public:
  void DrawOffset(QPainter& painter, int dx, int dy) const override;
  // A box with the default black pen and white brush, then the text.
  void DrawHighlight(QPainter& painter) const override;

  // UTF-8; kept to what the record holds.
  void SetText(const std::string& text) { m_text = CutUtf8(text, kTextFieldSize - 1); }
  const std::string& Text() const { return m_text; }

 protected:
  size_t ComputeRecordSize() override { return kTextRecordSize; }
  void WriteRecordBody(uint8_t* body) const override;
  bool ReadRecordBody(std::span<const uint8_t> body) override;

 private:
  std::string m_text;
};
