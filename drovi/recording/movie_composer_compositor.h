#pragma once
// Composes a recording's output picture from an incoming frame: the frame
// copied whole (fill: it already has the output size) or placed by a
// placement code 0-8 on black and clipped to the output; then, for a movie,
// the current caption drawn over the bottom 50 rows (every pixel of the
// caption band that is not pure black replaces the picture's), or, for the
// camera, the 80 × 20 mark picture in rows 1 to 20 from the top.
//
// Pictures are 24-bit bottom-up BGR with rows padded to four bytes, as the
// sinks deliver them and the compressor takes them. One thread at a time: the
// composer holds its lock around every call.
#include <QImage>

#include <cstdint>
#include <string>
#include <vector>

#include "media/subtitle_item.h"
#include "platform/video_format.h"

class QFont;

class CMovieComposerCompositor {
 public:
  static constexpr int kBandRows = 50;
  static constexpr int kMarkWidth = 80;
  static constexpr int kMarkHeight = 20;
  static constexpr int kMarkTopRow = 1;

  void SetSourceSize(int width, int height);
  // Reallocates and clears the picture, resets the placement to the top-left
  // corner and clears the caption band.
  void SetFrameSize(int width, int height, bool fill);
  // Placement code 0-8 (other codes count as 0).
  void SetPlacement(int code);

  // The mark picture: from a picture file (BMP, JPEG, GIF; its top-left
  // 80 × 20 pixels), or the program's own mark when path is empty. False when
  // the file cannot be read (the mark is then left out).
  bool LoadMarkPicture(const std::string& path);

  // Composes frame (size bytes of source rows) into the picture. Nothing
  // happens without a picture (before SetFrameSize or after Release).
  void ComposeFrame(const std::uint8_t* frame, std::size_t size);
  // Draws caption (text in UTF-8, its colour) with font over the bottom rows.
  void DrawCaption(const CSubtitleItem& caption, const QFont& font);
  void DrawMark();

  bool HasPicture() const { return !m_picture.empty(); }
  const std::vector<std::uint8_t>& Picture() const { return m_picture; }
  BitmapInfoHeader Format() const { return Rgb24Format(m_width, m_height); }
  // Hands the composed picture over (into the recording) and puts spare in
  // its place, resized to the picture's size when it differs: the next
  // ComposeFrame writes every byte of the picture, so what spare holds does
  // not matter. Nothing is handed over without a picture.
  std::vector<std::uint8_t> TakePicture(std::vector<std::uint8_t> spare);
  // The picture top-down (Format_BGR888), a copy for the display. It is
  // written into one of two images kept for the purpose once nobody else
  // holds it any more (the display keeps the previous picture until this one
  // comes), else into a new one, so the display's copies cost no allocation.
  QImage DisplayImage();

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  int SourceWidth() const { return m_sourceWidth; }
  int SourceHeight() const { return m_sourceHeight; }
  bool Fill() const { return m_fill; }
  int OffsetX() const { return m_x; }
  int OffsetY() const { return m_y; }

  // Frees the picture, the caption band and the mark.
  void Release();

 private:
  std::size_t Stride() const { return DibStride(m_width, 24); }

  int m_sourceWidth = 0;
  int m_sourceHeight = 0;
  int m_width = 0;
  int m_height = 0;
  bool m_fill = false;
  int m_x = 0;
  int m_y = 0;
  std::vector<std::uint8_t> m_picture;
  QImage m_band;  // RGB888, output width × 50, redrawn when the caption changes
  std::string m_bandText;
  SCaptionColor m_bandColor;
  bool m_bandDrawn = false;
  QImage m_mark;  // RGB888, 80 × 20
  QImage m_shown[2];  // the display's copies, written again once it let them go
  int m_nextShown = 0;
};
