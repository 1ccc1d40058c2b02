#include "drovi/editing/clip_sound_decoder.h"

#include <algorithm>
#include <cstring>

#include "drovi/editing/clip_read_failure.h"
#include "drovi/editing/editing_job.h"
#include "media/avi_byte_source.h"
#include "media/little_endian.h"
#include "media/pcm_block.h"
#include "platform/ac3_format.h"

namespace {

constexpr uint64_t kChunkHeaderBytes = 8;
// The largest sound chunk read: one 250 ms block of PCM.
constexpr uint32_t kMaxChunkBytes = kPcmBlockBytes;

}  // namespace

CClipSoundDecoder::CClipSoundDecoder() = default;
CClipSoundDecoder::~CClipSoundDecoder() = default;

bool CClipSoundDecoder::Start(const ClipSoundSource& source, int64_t first) {
  m_source = &source;
  m_failure.clear();
  m_pcm.clear();
  m_pcmStart = 0;
  m_file = CAviFileSource::Open(source.path);
  if (!m_file) {
    m_failure = std::string(CEditingJob::kClipUnreadableText) + "\n" + source.path;
    return false;
  }
  if (!m_decoder.Open()) {
    m_failure = "AC3 소리를 풀 수 없습니다.";
    return false;
  }
  // Start a whole chunk ahead of the first sample where there is one: the
  // decoder finds the frames in it, and the first wanted frame decodes with
  // its predecessor's overlap.
  first = std::max<int64_t>(first, 0);
  int64_t startByte = 0;
  m_nextChunk = 0;
  for (size_t i = 0; i < source.chunks.size(); ++i) {
    const int64_t next = startByte + source.chunks[i].size;
    if (next > first - static_cast<int64_t>(kPcmBlockFrames)) break;
    startByte = next;
    m_nextChunk = i + 1;
  }
  // Decoded sample i stands for byte startByte + i less the round trip.
  m_skip = first - startByte + ClipSoundRoundTripDelay(source.start);
  m_streamByte = startByte;
  return true;
}

std::vector<uint8_t> CClipSoundDecoder::ReadStreamHead(const ClipSoundSource& source, size_t count) {
  std::vector<uint8_t> head;
  CClipSoundDecoder reader;
  reader.m_source = &source;
  reader.m_file = CAviFileSource::Open(source.path);
  if (!reader.m_file) return head;
  for (const AviIndexEntry& entry : source.chunks) {
    if (head.size() >= count || !reader.ReadChunk(entry)) break;
    head.insert(head.end(), reader.m_bytes.begin(),
                reader.m_bytes.begin() + static_cast<std::ptrdiff_t>(std::min(count - head.size(), reader.m_bytes.size())));
  }
  return head;
}

bool CClipSoundDecoder::Read(std::span<int16_t> out) {
  size_t done = 0;
  while (done < out.size()) {
    if (m_pcmStart == m_pcm.size()) {
      m_pcm.clear();
      m_pcmStart = 0;
      if (!DecodeNextChunk()) return false;
      const size_t drop = std::min<size_t>(static_cast<size_t>(m_skip) * kAc3Channels, m_pcm.size());
      m_pcmStart = drop;
      m_skip -= static_cast<int64_t>(drop / kAc3Channels);
      continue;
    }
    const size_t take = std::min(out.size() - done, m_pcm.size() - m_pcmStart);
    std::copy_n(m_pcm.begin() + static_cast<std::ptrdiff_t>(m_pcmStart), take, out.begin() + static_cast<std::ptrdiff_t>(done));
    m_pcmStart += take;
    done += take;
  }
  return true;
}

bool CClipSoundDecoder::DecodeNextChunk() {
  if (m_nextChunk < m_source->chunks.size()) {
    if (!ReadChunk(m_source->chunks[m_nextChunk++])) return false;
    const int64_t end = m_streamByte + static_cast<int64_t>(m_bytes.size());
    // The stream's last frame, when the file ends inside it, is silence of
    // its length (the decoder would only find it broken).
    if (m_nextChunk == m_source->chunks.size()) {
      const int64_t whole = std::max(end / kAc3FrameBytes * kAc3FrameBytes - m_streamByte, int64_t{0});
      std::fill(m_bytes.begin() + static_cast<std::ptrdiff_t>(whole), m_bytes.end(), 0);
    }
    m_streamByte = end;
  } else {
    // Past the last chunk: silence, which also lets the decoder hand out
    // what it still holds.
    m_bytes.assign(kPcmBlockFrames, 0);
  }
  m_decoded.resize(m_bytes.size() * kAc3PcmFrameBytes);
  if (!m_decoder.Decode(m_bytes, m_decoded)) {
    m_failure = "AC3 소리를 풀 수 없습니다.";
    return false;
  }
  m_pcm.resize(m_decoded.size() / sizeof(int16_t));
  std::memcpy(m_pcm.data(), m_decoded.data(), m_decoded.size());
  return true;
}

bool CClipSoundDecoder::ReadChunk(const AviIndexEntry& entry) {
  const uint32_t size = std::min(entry.size, kMaxChunkBytes);
  const uint64_t position = m_source->movieListOffset + entry.offset;
  m_bytes.assign(size, 0);
  uint8_t head[kChunkHeaderBytes];
  const bool read = m_file->ReadAt(position, head, sizeof head) && GetLe32(head) == entry.chunkId &&
                    GetLe32(head + 4) == entry.size && m_file->ReadAt(position + kChunkHeaderBytes, m_bytes.data(), size);
  if (read) return true;
  m_failure = ClipReadFailure(m_source->path, m_source->plannedBytes, position + kChunkHeaderBytes + entry.size,
                              m_file->ReadError());
  if (!m_failure.empty()) return false;
  // Damaged inside the file: silence of its length keeps the timing.
  std::fill(m_bytes.begin(), m_bytes.end(), 0);
  return true;
}
