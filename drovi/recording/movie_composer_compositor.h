#pragma once
// Composes a recording's output picture from an incoming frame: the frame
// copied whole (fill: it already has the output size) or placed by a
// placement code 0-8 on black and clipped to the output; then, for a movie,
// the current caption drawn over the bottom 50 rows (every pixel of the
// caption band that is not pure black replaces the picture's), or, for the
// camera, the 80 × 20 mark picture in rows 1 to 20 from the top.
//
// Frames come as the sinks deliver them: 24-bit bottom-up BGR with rows
// padded to four bytes. The picture holds the same rows top-down, turned
// over on the way in, in a QImage (Format_BGR888) whose copies share its
// pixels: the display shows it and the compressor takes it (as a top-down
// picture) without a copy of their own, and a frame is composed into a
// picture nobody else holds any more. One thread at a time: the composer
// holds its lock around every call.
#include <QImage>

#include <cstdint>
#include <string>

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

  bool HasPicture() const { return !m_picture.isNull(); }
  // The composed picture, top-down; null before SetFrameSize or after Release.
  const QImage& Picture() const { return m_picture; }
  std::size_t PictureBytes() const { return static_cast<std::size_t>(m_picture.sizeInBytes()); }
  // The recording's format: the picture as the file declares it (bottom-up).
  BitmapInfoHeader Format() const { return Rgb24Format(m_width, m_height); }
  // The picture's own rows as a compressor takes them: top-down.
  BitmapInfoHeader PictureFormat() const { return Rgb24Format(m_width, -m_height); }
  // Whether a copy of the picture is still held elsewhere (the display, the
  // recording): the next frame then goes into another picture.
  bool PictureIsShared() const { return !m_picture.isNull() && !m_picture.isDetached(); }
  // Offers a picture nobody else holds for the next frame, whose pixels it
  // overwrites; one of another size or format, or one still held, is not
  // taken, nor any without a picture (before SetFrameSize or after Release).
  void ReplacePicture(QImage spare);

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
  // The picture's rows, ready to be written: a new picture in place of one
  // still shared (its old pixels are not kept).
  std::uint8_t* FreshRows();
  std::uint8_t* Rows();

  QImage m_picture;  // Format_BGR888, top-down
  QImage m_band;  // RGB888, output width × 50, redrawn when the caption changes
  std::string m_bandText;
  SCaptionColor m_bandColor;
  bool m_bandDrawn = false;
  QImage m_mark;  // RGB888, 80 × 20
};
