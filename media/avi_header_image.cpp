/*
 * Builds the 442-byte header region in memory and changes its fields in place. The constructor
 * lays down every fixed chunk id, list type and fixed size, and the setters fill the stream
 * details and counts at their offsets as little-endian 32- or 16-bit values. The writer writes
 * Bytes() once when the file opens and again after the final setters have run.
 */
#include "media/avi_header_image.h"

#include <algorithm>
#include <cstring>

#include "media/avi_frame_rate.h"
#include "media/little_endian.h"

namespace {

// avih dwFlags: AVIF_HASINDEX | AVIF_MUSTUSEINDEX.
constexpr uint32_t kAviHeaderFlags = 0x30;
// List sizes count the list type and the chunks inside it: video strl 4 + (8 + 56) + (8 + 40) =
// 116, audio 4 + 64 + (8 + 18) = 94, odml 4 + (8 + 4) = 16, INFO 4 + (8 + 44) + (8 + 20) = 84.
constexpr uint32_t kStreamCount = 2;
constexpr uint32_t kVideoStrlSize = 116;
constexpr uint32_t kAudioStrlSize = 94;
constexpr uint32_t kStreamHeaderBytes = 56;
constexpr uint32_t kAudioFormatBytes = 18;
constexpr uint32_t kOdmlListSize = 16;
constexpr uint32_t kInfoListSize = 84;

}  // namespace

CAviHeaderImage::CAviHeaderImage() {
  PutFourCC(0, "RIFF");
  PutFourCC(8, "AVI ");
  PutFourCC(12, "LIST");
  Put32(kHdrlSizeOffset, kProvisionalHdrlSize);
  PutFourCC(20, "hdrl");
  PutFourCC(24, "avih");
  // With a size of 56, avih's body runs from 32 to 88, where the video stream list begins.
  Put32(28, 56);
  // avih body at 32: period, max bytes 0, padding 0, flags, total frames,
  // initial frames 0, streams, suggested buffer, width, height, reserved.
  Put32(44, kAviHeaderFlags);
  Put32(56, kStreamCount);
  Put32(60, kSuggestedBufferSize);

  PutFourCC(88, "LIST");
  Put32(92, kVideoStrlSize);
  PutFourCC(96, "strl");
  PutFourCC(100, "strh");
  Put32(104, kStreamHeaderBytes);
  PutFourCC(108, "vids");
  PutFourCC(112, "XVID");
  // The video strh body starts at 108 with type, handler, flags, priority and initial frames, then
  // scale 1001 at 128 and rate at 132.
  Put32(128, kAviRateScale);
  Put32(144, kSuggestedBufferSize);
  PutFourCC(164, "strf");
  Put32(168, 40);

  PutFourCC(212, "LIST");
  Put32(216, kAudioStrlSize);
  PutFourCC(220, "strl");
  PutFourCC(224, "strh");
  Put32(228, kStreamHeaderBytes);
  PutFourCC(232, "auds");
  // The audio strh body runs from 232 to 288, so strf follows at 288 and its 18-byte body ends at
  // 314, where the odml list starts.
  PutFourCC(288, "strf");
  Put32(292, kAudioFormatBytes);

  PutFourCC(314, "LIST");
  Put32(318, kOdmlListSize);
  PutFourCC(322, "odml");
  PutFourCC(326, "dmlh");
  Put32(330, 4);

  PutFourCC(kInfoListOffset, "LIST");
  Put32(kInfoListOffset + 4, kInfoListSize);
  PutFourCC(346, "INFO");
  PutFourCC(350, "ISFT");
  // The zero fill behind the ISFT data is the body of a JUNK chunk: as bare
  // zeros it would end a reader's header walk inside the INFO list.
  PutFourCC(kInfoFillerOffset, "JUNK");
  // JUNK sits at 402 with a size of 338 + 84 - 402 = 20, so it ends at 430: the end of the INFO
  // list and the start of the movie list.
  Put32(kInfoFillerOffset + 4, kInfoListOffset + kInfoListSize - kInfoFillerOffset);

  // The movie list's size at 434 stays 0 until SetMovieListSize runs.
  PutFourCC(430, "LIST");
  PutFourCC(438, "movi");
}

void CAviHeaderImage::SetFrameTiming(uint32_t microSecPerFrame, uint32_t rate) {
  Put32(kMicroSecPerFrameOffset, microSecPerFrame);
  Put32(kVideoRateOffset, rate);
}

void CAviHeaderImage::SetFrameSize(int32_t width, int32_t height) {
  Put32(kWidthOffset, static_cast<uint32_t>(width));
  Put32(kHeightOffset, static_cast<uint32_t>(height));
  // rcFrame: left 0, top 0, right, bottom as 16-bit values.
  Put16(kVideoFrameRectOffset + 4, static_cast<uint16_t>(width));
  // Right and bottom, at 160 and 162, take only the low 16 bits of the width and height.
  Put16(kVideoFrameRectOffset + 6, static_cast<uint16_t>(height));
}

void CAviHeaderImage::SetVideoFormat(std::span<const uint8_t, 40> format) {
  std::memcpy(m_bytes.data() + kVideoFormatOffset, format.data(), format.size());
}

void CAviHeaderImage::SetAudioFormat(const WaveFormat& format) {
  // The same block alignment is written as both the audio scale and the sample size.
  Put32(kAudioScaleOffset, format.blockAlign);
  Put32(kAudioRateOffset, format.samplesPerSec);
  Put32(kAudioSampleSizeOffset, format.blockAlign);
  Put16(kAudioFormatOffset, format.formatTag);
  Put16(kAudioFormatOffset + 2, format.channels);
  Put32(kAudioFormatOffset + 4, format.samplesPerSec);
  Put32(kAudioFormatOffset + 8, format.avgBytesPerSec);
  Put16(kAudioFormatOffset + 12, format.blockAlign);
  Put16(kAudioFormatOffset + 14, format.bitsPerSample);
  Put16(kAudioFormatOffset + 16, format.extraSize);
}

void CAviHeaderImage::SetVideoFrames(uint32_t count) {
  Put32(kTotalFramesOffset, count);
  Put32(kVideoLengthOffset, count);
  Put32(kOdmlFramesOffset, count);
}

void CAviHeaderImage::SetAudioChunks(uint32_t count) { Put32(kAudioLengthOffset, count); }

void CAviHeaderImage::SetInfoText(std::string_view text, uint32_t isftSize) {
  Put32(kIsftSizeOffset, isftSize);
  uint8_t* room = m_bytes.data() + kInfoTextOffset;
  // The whole ISFT room is zeroed first, so a shorter text leaves nothing of an earlier one and
  // always ends in a zero; text beyond 43 bytes is cut off.
  std::fill(room, room + kFinalIsftSize, uint8_t{0});
  std::memcpy(room, text.data(), std::min<size_t>(text.size(), kFinalIsftSize - 1));
}

std::span<const uint8_t> CAviHeaderImage::InfoList() const {
  // 8 + 84 = 92 bytes from 338: the list's head and its body.
  return std::span<const uint8_t>(m_bytes).subspan(kInfoListOffset, 8 + kInfoListSize);
}

void CAviHeaderImage::SetRiffSize(uint32_t size) { Put32(kRiffSizeOffset, size); }
void CAviHeaderImage::SetHdrlSize(uint32_t size) { Put32(kHdrlSizeOffset, size); }
void CAviHeaderImage::SetMovieListSize(uint32_t size) { Put32(kMovieListSizeOffset, size); }

void CAviHeaderImage::PutFourCC(uint32_t offset, std::string_view text) {
  // Copies exactly four bytes; every caller passes a four-character text.
  std::memcpy(m_bytes.data() + offset, text.data(), 4);
}
void CAviHeaderImage::Put32(uint32_t offset, uint32_t value) { PutLe32(m_bytes.data() + offset, value); }
void CAviHeaderImage::Put16(uint32_t offset, uint16_t value) { PutLe16(m_bytes.data() + offset, value); }
