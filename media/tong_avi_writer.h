#pragma once
// DroviTong's movie writer: the same file as CAviWriter's, made from frames it
// compresses and PCM blocks it encodes itself (no pass-through chunks). It
// builds the 24-bit input format from the picture size, and its open file
// already carries the stamp. Without XviD, OpenFile shows the XviD message and
// fails.
#include <vector>

#include "media/avi_writer.h"

class CTongAviWriter : public CAviWriter {
 public:
  CTongAviWriter(int width, int height, uint32_t microSecPerFrame, uint32_t rate,
                 const AviCodecSet& codecs = InstalledAviCodecs());

  // Compresses and writes one frame of DroviTong's frame buffers: rows of
  // width x 3 bytes without padding, bottom-up.
  bool WriteVideoFrame(const uint8_t* frame, uint32_t size);

  bool WriteCompressedFrame(const uint8_t* data, uint32_t size, uint32_t indexFlags) = delete;
  bool WriteChunk(std::string_view id, uint32_t size, const uint8_t* data, uint32_t indexFlags) = delete;
  bool WriteEncodedAudio(const uint8_t* data, uint32_t size) = delete;

 private:
  uint32_t m_rowBytes;
  uint32_t m_rows;
  std::vector<uint8_t> m_paddedFrame;  // the frame with DIB row padding, when rows need it
};
