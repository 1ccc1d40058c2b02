// The own-movie check and the chunk-by-chunk reader of the suite's movies.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "media/avi_examiner.h"
#include "media/avi_writer.h"
#include "media/little_endian.h"

namespace {

constexpr uint32_t kChunkHeaderBytes = 8;
constexpr uint32_t kOwnAudioRate = 48000;
constexpr uint16_t kAc3FormatTag = 0x2000;
// The largest video chunk read; anything larger is taken for damage.
constexpr uint32_t kMaxVideoChunkBytes = 256u << 20;
// Zero bytes behind every chunk read, for decoders that read ahead.
constexpr uint32_t kDecoderReadAhead = kVideoChunkPaddingBytes;
// What the reader vouches for when it decodes: its chunks are padded, and
// each decoder decodes into one buffer that nothing else writes.
constexpr VideoDecodeBuffers kReaderBuffers{.chunkPadded = true, .pictureKept = true};

uint32_t Padded(uint32_t size) { return size + (size & 1u); }

bool Is(const uint8_t* bytes, std::string_view fourcc) { return GetLe32(bytes) == AviFourCC(fourcc); }

}  // namespace

// Fixed-size pieces in a fixed order; the first mismatch rejects the file.
// Sizes not compared are read and ignored, as every reader of the suite's
// movies does.
bool CAviInspector::ReadOwnMovieHeader(IAviByteSource& source, uint64_t& idx1SizeOffset) {
  ResetInspection();
  uint8_t piece[24];
  // "RIFF", size, "AVI ", "LIST", size.
  if (!source.ReadAt(0, m_riffHead.data(), m_riffHead.size()) || !Is(m_riffHead.data(), "RIFF") ||
      !Is(m_riffHead.data() + 8, "AVI ") || !Is(m_riffHead.data() + 12, "LIST")) {
    return false;
  }
  // "hdrl", "avih", size, the avih body.
  if (!source.ReadAt(20, m_hdrlBlock.data(), m_hdrlBlock.size()) || !Is(m_hdrlBlock.data(), "hdrl") ||
      !Is(m_hdrlBlock.data() + 4, "avih")) {
    return false;
  }
  m_isAvi = true;
  // The video stream: "LIST", size, "strl", strh (handler XVID), strf.
  if (!source.ReadAt(88, piece, 12) || !Is(piece, "LIST") || !Is(piece + 8, "strl")) return false;
  if (!source.ReadAt(100, m_videoStrh.data(), m_videoStrh.size()) || !Is(m_videoStrh.data() + 12, "XVID")) {
    return false;
  }
  m_hasVideoHeader = true;
  if (!source.ReadAt(164, m_videoStrf.data(), m_videoStrf.size())) return false;
  // The sound stream: "LIST", size, "strl", strh (rate 48000), strf (AC-3).
  if (!source.ReadAt(212, piece, 12) || !Is(piece, "LIST") || !Is(piece + 8, "strl")) return false;
  if (!source.ReadAt(224, m_audioStrh.data(), m_audioStrh.size()) || GetAudioRate() != kOwnAudioRate) return false;
  if (!source.ReadAt(288, piece, 8) || !source.ReadAt(296, m_audioFormat.data(), 18)) return false;
  StoreAudioFormat(18);
  if (m_audioFormatTag != kAc3FormatTag) return false;
  m_hasAudioHeader = true;
  // The OpenDML list, read and ignored.
  if (!source.ReadAt(314, piece, 24)) return false;
  // "LIST", size, "INFO", and the body with the stamp at byte 8.
  if (!source.ReadAt(338, piece, 12) || !Is(piece, "LIST") || !Is(piece + 8, "INFO")) return false;
  const uint32_t infoSize = GetLe32(piece + 4);
  const uint64_t infoBody = 350;
  if (infoSize < 4 || infoSize - 4 > kMaxInfoBytes || infoSize - 4 > source.Length() - std::min<uint64_t>(infoBody, source.Length())) {
    return false;
  }
  m_info.assign(infoSize - 4 + 1, 0);
  if (!source.ReadAt(infoBody, m_info.data(), infoSize - 4)) return false;
  const std::string_view stamp = CAviWriter::kStamp;
  // The stamp and its terminating zero must lie inside the body.
  if (infoSize - 4 < 8 + stamp.size() + 1 || std::memcmp(m_info.data() + 8, stamp.data(), stamp.size()) != 0 ||
      m_info[8 + stamp.size()] != 0) {
    return false;
  }
  // "LIST", the movie-list size M; the movie list ends M bytes after its type.
  const uint64_t listHead = infoBody + (infoSize - 4);
  if (!source.ReadAt(listHead, piece, 8) || !Is(piece, "LIST")) return false;
  m_movieListSize = GetLe32(piece + 4);
  m_movieListOffset = listHead + 8;
  m_movieDataStart = m_movieListOffset + 4;
  const uint64_t idx1 = m_movieListOffset + m_movieListSize;
  if (!source.ReadAt(idx1, piece, 4) || !Is(piece, "idx1")) return false;
  m_hasIdx1 = true;
  idx1SizeOffset = idx1 + 4;
  return true;
}

bool CAviInspector::IsOwnMovieHeader(IAviByteSource& source) {
  CAviInspector probe;
  uint64_t idx1SizeOffset = 0;
  return probe.ReadOwnMovieHeader(source, idx1SizeOffset);
}

bool CAviInspector::OpenOwnMovie(const std::string& path) {
  Close();
  std::unique_ptr<IAviByteSource> source = m_openSource ? m_openSource(path) : nullptr;
  if (!source) return false;
  const bool opened = OpenOwnMovie(std::move(source));
  m_path = path;
  return opened;
}

bool CAviInspector::OpenOwnMovie(std::unique_ptr<IAviByteSource> source) {
  Close();
  m_path.clear();
  if (!source) return false;
  uint64_t idx1SizeOffset = 0;
  if (!ReadOwnMovieHeader(*source, idx1SizeOffset)) return false;

  // The index, bounded by the file.
  uint8_t sizeField[4];
  if (!source->ReadAt(idx1SizeOffset, sizeField, 4)) return false;
  const uint64_t available = source->Length() - (idx1SizeOffset + 4);
  const uint64_t count = std::min<uint64_t>(GetLe32(sizeField) / kAviIndexEntryBytes, available / kAviIndexEntryBytes);
  if (count != GetLe32(sizeField) / kAviIndexEntryBytes) return false;
  std::vector<uint8_t> entries(static_cast<size_t>(count) * kAviIndexEntryBytes);
  if (!source->ReadAt(idx1SizeOffset + 4, entries.data(), entries.size())) return false;
  m_index.resize(static_cast<size_t>(count));
  for (size_t i = 0; i < m_index.size(); ++i) {
    const uint8_t* p = entries.data() + i * kAviIndexEntryBytes;
    m_index[i] = AviIndexEntry{GetLe32(p), GetLe32(p + 4), GetLe32(p + 8), GetLe32(p + 12)};
    if (m_index[i].chunkId == kAviVideoChunkId) {
      ++m_videoCount;
    } else {
      ++m_audioCount;
    }
  }

  // The picture format from avih; frame buffers by the DIB stride.
  const int32_t width = GetWidth();
  const int32_t height = GetHeight();
  if (width <= 0 || height <= 0 || width > kMaxFrameSide || height > kMaxFrameSide) return false;
  m_frameFormat = Rgb24Format(width, height);
  m_frameBytes = DibImageBytes(m_frameFormat);
  m_source = std::move(source);
  if (!OpenDecompressor()) {
    m_source.reset();
    return false;
  }
  m_firstFrame.assign(m_frameBytes, 0);
  m_decodedFrame.assign(static_cast<size_t>(m_frameBytes) * 2, 0);
  const bool decoded = DecodeFirstKeyFrame();
  m_decompressor.reset();
  if (!decoded) {
    m_source.reset();
    return false;
  }
  m_cursor = 0;
  m_closed = false;
  return true;
}

bool CAviInspector::OpenDecompressor() {
  m_decompressor.reset();
  std::unique_ptr<IAviVideoDecoder> decoder = m_makeDecoder ? m_makeDecoder() : nullptr;
  if (!decoder || !decoder->Open(m_frameFormat)) return false;
  m_decompressor = std::move(decoder);
  return true;
}

bool CAviInspector::ReadIndexedChunk(const AviIndexEntry& entry, std::vector<uint8_t>& buffer, uint32_t maxBytes) {
  const uint64_t position = m_movieListOffset + entry.offset;
  uint8_t head[kChunkHeaderBytes];
  if (!m_source->ReadAt(position, head, sizeof head)) return false;
  const uint32_t size = GetLe32(head + 4);
  if (GetLe32(head) != entry.chunkId || size != entry.size || size > maxBytes || Padded(size) > maxBytes) return false;
  // The chunk must lie inside the file before its buffer is made.
  if (size > m_source->Length() - (position + kChunkHeaderBytes)) return false;
  // Zero bytes behind the chunk for decoders that read a little ahead.
  buffer.assign(Padded(size) + kDecoderReadAhead, 0);
  if (!m_source->ReadAt(position + kChunkHeaderBytes, buffer.data(), size)) return false;
  return true;
}

bool CAviInspector::DecodeFirstKeyFrame() {
  const auto key = std::find_if(m_index.begin(), m_index.end(), [](const AviIndexEntry& entry) {
    return entry.chunkId == kAviVideoChunkId && entry.flags == kAviIndexKeyFrame;
  });
  if (key == m_index.end()) return false;
  if (!ReadIndexedChunk(*key, m_videoChunk, kMaxVideoChunkBytes)) return false;
  m_videoChunkSize = Padded(key->size);
  m_videoChunkFlags = key->flags;
  return m_decompressor->DecodeInPlace(VideoChunk(), m_firstFrame, kAviIndexKeyFrame, kReaderBuffers);
}

bool CAviInspector::BeginRead() {
  m_cursor = 0;
  m_decodeWhileReading = true;
  if (!IsOpen()) return false;
  return OpenDecompressor();
}

int CAviInspector::ReadNextChunk() {
  if (!IsOpen() || m_cursor >= m_index.size()) return kEndOfIndex;
  const AviIndexEntry& entry = m_index[m_cursor++];
  if (entry.chunkId == kAviVideoChunkId) {
    m_videoChunkSize = 0;
    if (!ReadIndexedChunk(entry, m_videoChunk, kMaxVideoChunkBytes)) return kChunkUnreadable;
    m_videoChunkSize = Padded(entry.size);
    m_videoChunkFlags = entry.flags;
    if (m_decodeWhileReading) DecodeVideoChunk();
    return kVideoChunk;
  }
  m_audioChunkSize = 0;
  if (!ReadIndexedChunk(entry, m_audioChunk, kAudioBufferBytes)) return kChunkUnreadable;
  m_audioChunkSize = Padded(entry.size);
  return kAudioChunk;
}

bool CAviInspector::DecodeVideoChunk() {
  if (!m_decompressor || m_videoChunkSize == 0) return false;
  return m_decompressor->DecodeInPlace(VideoChunk(), m_decodedFrame, m_videoChunkFlags, kReaderBuffers);
}

void CAviInspector::EndRead() { m_decompressor.reset(); }

int CAviInspector::CountAudioBlocks() {
  const auto entries = std::count_if(m_index.begin(), m_index.end(),
                                     [](const AviIndexEntry& entry) { return entry.chunkId == kAviAudioChunkId; });
  const int blocks = entries > 0 ? static_cast<int>(entries - 1) : 0;
  // A 250 ms block spans 249.9 ms of video at the stream's rate (frames a
  // second x 1000); the constants are single precision.
  const double frames = blocks * static_cast<double>(249.9f) * static_cast<double>(0.001f) *
                            (GetFramesPerSecond() * static_cast<double>(0.001f)) +
                        0.5;
  m_audioCount = blocks;
  m_videoCount = static_cast<int>(frames);
  return blocks;
}

int CAviInspector::FindAudioBlock(int n, int& keyPosition) {
  keyPosition = 0;
  if (n <= 0 || m_index.empty()) return 0;
  int audio = 0;
  for (size_t position = 0; position < m_index.size(); ++position) {
    const AviIndexEntry& entry = m_index[position];
    if (entry.chunkId == kAviAudioChunkId) {
      if (++audio >= n) return static_cast<int>(position);
    } else if (entry.chunkId == kAviVideoChunkId && entry.flags == kAviIndexKeyFrame) {
      keyPosition = static_cast<int>(position);
    }
  }
  return static_cast<int>(m_index.size() - 1);
}

int CAviInspector::FindKeyFrameBefore(int n, int& framePosition) {
  framePosition = 0;
  if (n <= 0 || m_index.empty()) return 0;
  size_t position = 0;
  int video = 0;
  for (; position + 1 < m_index.size(); ++position) {
    if (m_index[position].chunkId == kAviVideoChunkId && ++video >= n) break;
  }
  framePosition = static_cast<int>(position);
  // Back to the nearest video key frame; sound entries carry the same flag
  // and are passed over.
  while (position > 0 &&
         !(m_index[position].chunkId == kAviVideoChunkId && m_index[position].flags == kAviIndexKeyFrame)) {
    --position;
  }
  return static_cast<int>(position);
}

bool CAviInspector::SeekToEntry(int n, int& videoCount, int& audioCount) {
  videoCount = 0;
  audioCount = 0;
  if (n < 0 || static_cast<size_t>(n) >= m_index.size()) return false;
  for (int i = 0; i < n; ++i) {
    if (m_index[static_cast<size_t>(i)].chunkId == kAviVideoChunkId) {
      ++videoCount;
    } else {
      ++audioCount;
    }
  }
  m_cursor = static_cast<size_t>(n);
  return true;
}

void CAviInspector::Close() {
  EndRead();
  m_source.reset();
  m_closed = true;
}

std::span<const uint8_t> CAviInspector::DecodedFrame() const {
  if (m_decodedFrame.size() < m_frameBytes) return {};
  return std::span<const uint8_t>(m_decodedFrame.data(), m_frameBytes);
}

std::span<const uint8_t> CAviInspector::VideoChunk() const {
  return std::span<const uint8_t>(m_videoChunk.data(), std::min<size_t>(m_videoChunkSize, m_videoChunk.size()));
}

std::span<const uint8_t> CAviInspector::AudioChunk() const {
  return std::span<const uint8_t>(m_audioChunk.data(), std::min<size_t>(m_audioChunkSize, m_audioChunk.size()));
}
