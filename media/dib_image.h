#pragma once
// CDibImage: the one picture type of the suite. A device-independent bitmap of
// 8 or 24 bits held as one packed block: the 40-byte BITMAPINFOHEADER, for 8 bit
// a 256-entry colour table (blue, green, red, 0), then the pixel rows, the
// bottom row first, each padded to a multiple of four bytes; 24-bit pixels are
// blue, green, red. Loads BMP, JPEG and GIF files, saves BMP and JPEG files,
// chosen by the file name's extension, and draws itself stretched.
#include <QImage>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QPainter;
class IByteReader;

#include "platform/video_format.h"

// The BITMAPINFOHEADER at the start of every packed DIB, as it lies in the file.
inline constexpr int kDibHeaderSize = BitmapInfoHeader::kBytes;
inline constexpr int kDibColorTableSize = 256 * 4;
// Pixel rows larger than this are refused as "Insufficient Memory !".
inline constexpr int64_t kMaxPictureBytes = int64_t{512} << 20;
inline constexpr const char* kInsufficientMemory = "Insufficient Memory !";

// Whether a width × height picture fits in kMaxPictureBytes at 24 bits, the
// bit count every loaded picture ends with.
bool FitsAs24BitPicture(int64_t width, int64_t height);

enum class EPictureFormat { kNone, kBmp, kJpeg, kGif };

// The format a file name asks for, by its last extension (case-insensitive):
// .bmp, .jpg or .jpeg, .gif; kNone for anything else.
EPictureFormat PictureFormatOfName(const std::string& path);

class CDibImage {
 public:
  CDibImage();
  // Create at once; IsLoaded() tells whether it succeeded.
  CDibImage(int width, int height, int bitCount, uint8_t fill = 0);
  ~CDibImage();
  CDibImage(const CDibImage&) = delete;
  CDibImage& operator=(const CDibImage&) = delete;
  CDibImage(CDibImage&&) noexcept;
  CDibImage& operator=(CDibImage&&) noexcept;

  // Frees what the picture held and makes a new one of width × height at 8 or
  // 24 bits, every pixel byte set to fill (8 bit: grey colour table). 1 on
  // success; 0 with Message() "Only 8bit & 24bit mode is supported !" or
  // "Insufficient Memory !" (zero, negative or too large sizes). A new picture
  // is opaque (no mask).
  int Create(int width, int height, int bitCount, uint8_t fill = 0);

  // Loads a BMP, JPEG or GIF file chosen by the name's extension; the result is
  // always 24-bit. 1 on success, else 0 with Message() set by the codec (empty
  // for an unknown extension, a JPEG or GIF that cannot be opened, a bad GIF).
  int LoadFile(const std::string& path);
  // The same from bytes in memory or any reader, in the given format.
  int LoadFrom(IByteReader& reader, EPictureFormat format);
  int LoadMemory(const void* data, size_t size, EPictureFormat format);

  // Saves as BMP (.bmp) or JPEG (.jpg, .jpeg, quality 100); any other name
  // returns 0 and writes nothing. 1 on success.
  int SaveFile(const std::string& path);

  // Draws the source rectangle stretched onto the destination rectangle with
  // nearest-neighbour sampling. The source rectangle is in DIB terms: its
  // origin (srcLeft, srcTop) is counted from the bottom-left corner of the
  // picture, srcTop upwards. A GIF with a transparent colour leaves the
  // painter's pixels where its mask is 255. Reads nothing but the pixels, so
  // several threads may draw one picture at once (each with its own painter).
  void Draw(int srcLeft, int srcTop, int srcRight, int srcBottom, int dstLeft, int dstTop,
            int dstRight, int dstBottom, QPainter& painter) const;

  // The pixel rows (bottom row first), or null for an empty picture. Callers
  // that lock call Unlock() when done.
  uint8_t* LockBits();
  // Row-pointer tables, top row first, built on first use while locked; null
  // for the other bit count or an empty picture.
  uint8_t** GetRows8();
  uint8_t** GetRows24();
  // Ends a lock and frees the row tables.
  void Unlock();

  // Becomes a copy of other: memory block, transparent flag and mask, path.
  // 1 on success (loaded = 1); 0 when other is empty or memory runs out.
  int CopyFrom(const CDibImage& other);

  bool IsEmpty() const { return m_memory == nullptr; }
  int IsLoaded() const { return m_loaded; }
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  int Stride() const { return m_stride; }
  int BitCount() const { return m_bitCount; }
  int ColorCount() const { return m_colorCount; }
  const std::string& Message() const { return m_message; }
  void SetMessage(std::string message) { m_message = std::move(message); }
  const std::string& Path() const { return m_path; }
  void SetPath(std::string path) { m_path = std::move(path); }

  // The packed block (header, colour table, rows) and its size in bytes.
  const uint8_t* Memory() const { return m_memory.get(); }
  size_t MemorySize() const { return m_memorySize; }
  // The colour table of an 8-bit picture (256 × blue, green, red, 0), else null.
  uint8_t* ColorTable();
  const uint8_t* ColorTable() const;
  // The pixel rows without locking (bottom row first), null when empty.
  uint8_t* Bits();
  const uint8_t* Bits() const;

  // 1 when the mask decides which pixels are drawn (a GIF's transparent colour).
  int Transparent() const { return m_transparent; }
  // The 8-bit mask of a GIF (255 transparent, 0 opaque), else null.
  const CDibImage* Mask() const { return m_mask.get(); }
  // Hands the picture a mask of its own size; transparent says whether Draw
  // uses it. A null mask clears the flag.
  void SetMask(std::unique_ptr<CDibImage> mask, int transparent);

  // A QImage over the pixel rows without copying, in memory order: its row 0
  // is the bottom row of the picture. Valid while the picture is unchanged.
  // 8-bit pictures come with their colour table (which copies the rows).
  QImage BottomUpView() const;

 private:
  void Free();
  void ConvertTo24();
  // Makes a loaded 8-bit picture 24-bit; frees the picture when result is 0.
  int FinishLoad(int result);
  uint8_t** RowTable(int bitCount, std::vector<uint8_t*>& table);

  std::string m_message;
  int m_transparent = 0;
  std::unique_ptr<uint8_t[]> m_memory;
  size_t m_memorySize = 0;
  uint8_t* m_locked = nullptr;
  std::vector<uint8_t*> m_rows8;
  std::vector<uint8_t*> m_rows24;
  int m_width = 0;
  int m_height = 0;
  int m_stride = 0;
  int m_bitCount = 0;
  int m_colorCount = 0;
  int m_loaded = 0;
  std::string m_path;
  std::unique_ptr<CDibImage> m_mask;
};
