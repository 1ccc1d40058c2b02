#pragma once
// The fixed-size header region of the suite's movies, from "RIFF" to the
// "movi" list type: the hdrl list (avih, a video and an audio stream list, the
// OpenDML header list), the INFO list with the program's text, and the head of
// the movie list. The writer lays it down once when the file is opened and
// again, in place, with the final counts when it is closed.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/media_types.h"

class CAviHeaderImage {
 public:
  // The region's length; the first chunk follows at this offset.
  static constexpr uint32_t kBytes = 442;
  // The hdrl list size before and after the header is final.
  static constexpr uint32_t kProvisionalHdrlSize = 72;
  static constexpr uint32_t kFinalHdrlSize = 410;
  // The ISFT size field in the open file and in the closed one.
  static constexpr uint32_t kProvisionalIsftSize = 0;
  static constexpr uint32_t kFinalIsftSize = 44;
  // dwSuggestedBufferSize of avih and of the video stream header.
  static constexpr uint32_t kSuggestedBufferSize = 14054;

  // Offsets of the fields that change.
  static constexpr uint32_t kRiffSizeOffset = 4;
  static constexpr uint32_t kHdrlSizeOffset = 16;
  static constexpr uint32_t kMicroSecPerFrameOffset = 32;
  static constexpr uint32_t kTotalFramesOffset = 48;
  static constexpr uint32_t kWidthOffset = 64;
  static constexpr uint32_t kHeightOffset = 68;
  static constexpr uint32_t kVideoRateOffset = 132;
  static constexpr uint32_t kVideoLengthOffset = 140;
  static constexpr uint32_t kVideoFrameRectOffset = 156;
  static constexpr uint32_t kVideoFormatOffset = 172;
  static constexpr uint32_t kAudioScaleOffset = 252;
  static constexpr uint32_t kAudioRateOffset = 256;
  static constexpr uint32_t kAudioLengthOffset = 264;
  static constexpr uint32_t kAudioSampleSizeOffset = 276;
  static constexpr uint32_t kAudioFormatOffset = 296;
  static constexpr uint32_t kOdmlFramesOffset = 334;
  static constexpr uint32_t kInfoListOffset = 338;
  static constexpr uint32_t kIsftSizeOffset = 354;
  static constexpr uint32_t kInfoTextOffset = 358;
  // Behind the ISFT data (the text with its terminating zero, kFinalIsftSize
  // bytes) a JUNK chunk fills the INFO list to its end, so a reader walking
  // the list meets only whole chunks and leaves it where the movie list starts.
  static constexpr uint32_t kInfoFillerOffset = kInfoTextOffset + kFinalIsftSize;
  static constexpr uint32_t kMovieListSizeOffset = 434;

  // The provisional header of a movie with no stream details yet.
  CAviHeaderImage();

  void SetFrameTiming(uint32_t microSecPerFrame, uint32_t rate);
  // avih dwWidth and dwHeight and the video frame rectangle.
  void SetFrameSize(int32_t width, int32_t height);
  // The 40-byte BITMAPINFOHEADER of the compressed video stream.
  void SetVideoFormat(std::span<const uint8_t, 40> format);
  // The 18-byte wave format record of the sound stream; the audio stream
  // header takes its block alignment as scale and sample size and its sample
  // rate as rate.
  void SetAudioFormat(const WaveFormat& format);
  // Video chunks written: avih dwTotalFrames, the video dwLength and the
  // OpenDML frame count.
  void SetVideoFrames(uint32_t count);
  // Sound chunks written: the audio dwLength.
  void SetAudioChunks(uint32_t count);
  // The ISFT text (at most kFinalIsftSize - 1 bytes, zero-filled behind) and
  // its size field.
  void SetInfoText(std::string_view text, uint32_t isftSize);
  void SetRiffSize(uint32_t size);
  void SetHdrlSize(uint32_t size);
  void SetMovieListSize(uint32_t size);

  std::span<const uint8_t, kBytes> Bytes() const { return m_bytes; }
  // The INFO list as laid down: "LIST", its size, "INFO", the ISFT chunk and
  // the JUNK filler (the inspector's repair writes the same list).
  std::span<const uint8_t> InfoList() const;

 private:
  void PutFourCC(uint32_t offset, std::string_view text);
  void Put32(uint32_t offset, uint32_t value);
  void Put16(uint32_t offset, uint16_t value);

  std::array<uint8_t, kBytes> m_bytes{};
};
