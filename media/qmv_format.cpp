/*
 * Writes and parses the fixed QMV header and builds the record heads; every word is little-endian
 * at a 4-byte step.
 */
#include "media/qmv_format.h"

#include "media/little_endian.h"

std::array<std::uint8_t, kQmvHeaderBytes> EncodeQmvHeader(const QmvHeader& header) {
  std::array<std::uint8_t, kQmvHeaderBytes> bytes{};
  // The array order is the file layout: word 0 is the total length, word 1 the magic.
  const std::uint32_t words[8] = {header.totalLength, header.magic,        header.microSecPerFrame,
                                  header.width,       header.height,       header.indexEntries,
                                  header.videoFrames, header.soundChunks};
  for (int i = 0; i < 8; ++i) PutLe32(bytes.data() + 4 * i, words[i]);
  return bytes;
}

std::optional<QmvHeader> DecodeQmvHeader(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kQmvHeaderBytes) return std::nullopt;
  const auto word = [&](int i) { return GetLe32(bytes.data() + 4 * i); };
  // Only the magic is checked, so a zero total length (a file still being written) is accepted.
  if (word(1) != kQmvMagic) return std::nullopt;
  return QmvHeader{word(0), word(1), word(2), word(3), word(4), word(5), word(6), word(7)};
}

QmvRecordHead EncodeQmvSoundHead(std::uint32_t length) {
  QmvRecordHead head;
  PutLe32(head.bytes.data(), kQmvSoundRecord);
  PutLe32(head.bytes.data() + 4, length);
  // bytes always has room for 12; a sound head uses only the first 8, so writers must go by size.
  head.size = kQmvSoundRecordHeadBytes;
  return head;
}

QmvRecordHead EncodeQmvVideoHead(std::uint32_t flags, std::uint32_t length) {
  QmvRecordHead head;
  PutLe32(head.bytes.data(), kQmvVideoRecord);
  PutLe32(head.bytes.data() + 4, flags);
  PutLe32(head.bytes.data() + 8, length);
  head.size = kQmvVideoRecordHeadBytes;
  return head;
}
