#pragma once
// One installed video codec opened by FOURCC, either as a compressor that turns
// 24-bit pictures into a sequence of chunks with key frames, or as a
// decompressor that turns chunks back into 24-bit pictures; and the list of
// installed compressors. Every user finds XviD the same way: EnumCompressors,
// the first entry whose FOURCC is kFourCCXvid, then OpenCompressor or
// OpenDecompressor with it.
//
// Pictures are DIBs: bottom-up BGR rows padded to four bytes, as the format
// given at open describes them. One thread uses an object at a time.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/video_codec.h"
#include "platform/video_format.h"

class CVfwCodec {
 public:
  // Modes of an open codec.
  static constexpr int kModeClosed = 0;
  static constexpr int kModeCompress = 1;
  static constexpr int kModeDecompress = 2;
  static constexpr int kModeFastDecompress = 3;
  static constexpr int kModeQuery = 4;
  static constexpr int kModeFastCompress = 5;
  // The index flag of a key frame chunk (AVIIF_KEYFRAME).
  static constexpr uint32_t kKeyFrameFlag = 0x10;
  // Settings of every sequence: a key frame every 10 frames.
  static constexpr int kKeyFrameInterval = 10;

  CVfwCodec();
  ~CVfwCodec();
  CVfwCodec(const CVfwCodec&) = delete;
  CVfwCodec& operator=(const CVfwCodec&) = delete;

  // Opens the codec to compress pictures of the input format (queryOnly: to
  // ask formats only). An object already open answers true only when it is
  // open in the same mode with the same FOURCC, and stays as it is.
  bool OpenCompressor(uint32_t fourcc, const BitmapInfoHeader& input, bool queryOnly = false);
  // Opens the codec to decompress its stream into pictures of the raw format.
  // An object already open answers true only when it is a decompressor of the
  // same FOURCC.
  bool OpenDecompressor(uint32_t fourcc, const BitmapInfoHeader& raw);

  // Starts the compression sequence (CompressFrame does it on the first frame).
  bool StartSequence();
  void EndSequence();
  // Compresses one picture of the input format into output (room for
  // MaxCompressedSize() bytes is always enough). size gets the chunk's bytes,
  // keyFlag kKeyFrameFlag for a key frame and 0 otherwise.
  bool CompressFrame(std::span<const uint8_t> frame, std::span<uint8_t> output, uint32_t& size,
                     uint32_t& keyFlag);

  bool DecompressBegin();
  void DecompressEnd();
  // Decodes one chunk into output (a picture of the raw format). indexFlags 0
  // asks for a decode that depends on the previous chunks. A chunk of one byte
  // or less (a placeholder) or one the codec cannot use leaves the previous
  // picture in output and still succeeds; false means no open decompressor or
  // an output buffer smaller than the picture. Nothing past the chunk is read
  // unless buffers says it is padded; a reader that pads its chunks and
  // decodes into one buffer it keeps says so and spares the codec its copies.
  bool DecompressFrame(std::span<const uint8_t> chunk, std::span<uint8_t> output, uint32_t indexFlags,
                       VideoDecodeBuffers buffers = {});

  void Close();

  // Reads what the open codec says about itself: its description and FOURCC.
  bool GetInfo();

  // Sets the frame period of the sequences still to start (microseconds a
  // frame; 40000, 25 frames a second, unless set). The codec spends its bit
  // rate by it.
  void SetFramePeriod(uint32_t microseconds) { m_framePeriodUs = microseconds; }

  uint32_t FourCC() const { return m_fourcc; }
  int Mode() const { return m_mode; }
  bool IsOpen() const { return m_mode != kModeClosed; }
  const std::string& Description() const { return m_description; }
  // What the open codec says about itself (after GetInfo).
  const std::optional<VideoCodecInfo>& Info() const { return m_info; }
  const BitmapInfoHeader& InputFormat() const { return m_inputFormat; }
  const BitmapInfoHeader& RawFormat() const { return m_rawFormat; }
  // The format of the compressed stream (for the AVI stream format); nothing
  // while closed.
  const std::optional<BitmapInfoHeader>& CompressedFormat() const { return m_compressedFormat; }
  uint32_t MaxCompressedSize() const { return m_maxCompressedSize; }
  bool IsSequenceStarted() const { return m_compressor != nullptr; }
  bool IsDecompressionBegun() const { return m_decompressor != nullptr; }

  // Lists the installed compressors: names (their descriptions), FOURCCs and
  // quality flags; returns how many. A codec whose description repeats an
  // earlier one replaces it and moves to the end of the list.
  // True when the installed compressor list holds the FOURCC.
  static bool IsInstalled(uint32_t fourcc);
  static int EnumCompressors(std::vector<std::string>& names, std::vector<uint32_t>& fourccs,
                             std::vector<uint32_t>& flags);
  // The same over a given codec list.
  static int EnumCompressors(const std::vector<VideoCodecInfo>& installed, std::vector<std::string>& names,
                             std::vector<uint32_t>& fourccs, std::vector<uint32_t>& flags);
  // A codec's wide text as the suite's UTF-8 string.
  static std::string NarrowText(std::u16string_view text);
  // The index of name in names (exact compare), or -1.
  static int FindName(const std::vector<std::string>& names, const std::string& name);

 private:
  void Reset();
  // Opens the codec in mode for pictures of this format.
  bool Open(uint32_t fourcc, int mode, const BitmapInfoHeader& pictures);

  uint32_t m_fourcc = 0;
  int m_mode = kModeClosed;
  std::string m_description;
  std::optional<VideoCodecInfo> m_info;
  BitmapInfoHeader m_inputFormat;
  BitmapInfoHeader m_rawFormat;
  std::optional<BitmapInfoHeader> m_compressedFormat;
  uint32_t m_maxCompressedSize = 0;
  uint32_t m_framePeriodUs = 40000;
  std::unique_ptr<IVideoCompressor> m_compressor;
  std::unique_ptr<IVideoDecompressor> m_decompressor;
};
