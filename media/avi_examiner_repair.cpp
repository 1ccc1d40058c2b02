// The index rebuild: a damaged file's whole chunks copied into a new file
// with the suite's header layout, its stamp and a fresh idx1.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "media/avi_file_sink.h"
#include "media/avi_header_image.h"
#include "media/avi_examiner.h"
#include "media/avi_writer.h"
#include "media/little_endian.h"
#include "media/mpeg4_picture.h"

namespace {

constexpr uint32_t kChunkHeaderBytes = 8;
constexpr uint32_t kWaveFormatBytes = 18;
constexpr uint32_t kKeyFrameSizeFallback = 1001;
// The largest chunk copied; anything larger is taken for damage.
constexpr uint32_t kMaxChunkBytes = 256u << 20;
// A RIFF size field holds the file length less 8.
constexpr uint64_t kMaxFileLength = 0xFFFFFFFFull + 8;

constexpr const char* kCannotRepairText = "AVI 파일의 헤더를 읽지 못해 복구할 수 없습니다.";
constexpr const char* kSameFileText = "복구한 파일은 원본 파일과 다른 이름으로 저장해야 합니다.";
constexpr const char* kSourceText = "원본 파일을 다시 열 수 없습니다.";
constexpr const char* kCreateText = "복구할 파일을 만들 수 없습니다.";
constexpr const char* kWriteText = "복구할 파일을 쓰지 못했습니다. 디스크 공간이 모자라거나 드라이브가 분리되었습니다.";
constexpr const char* kOrderText = "복구를 시작하지 않았습니다.";
constexpr const char* kReadText =
    "원본 파일을 읽지 못해 복구를 끝내지 못했습니다. 드라이브가 손상되었거나 분리되었을 수 있습니다. "
    "복구한 파일에는 읽은 곳까지만 들어 있습니다.";
constexpr const char* kNothingText = "원본 파일에서 복구할 영상이나 음성 블록을 찾지 못했습니다.";

uint32_t Padded(uint32_t size) { return size + (size & 1u); }

class CByteAppender {
 public:
  void FourCC(std::string_view text) { U32(AviFourCC(text)); }
  void U32(uint32_t value) {
    uint8_t bytes[4];
    PutLe32(bytes, value);
    Bytes(bytes, 4);
  }
  void Bytes(const uint8_t* data, size_t size) { m_bytes.insert(m_bytes.end(), data, data + size); }
  size_t Size() const { return m_bytes.size(); }
  uint8_t* At(size_t offset) { return m_bytes.data() + offset; }
  std::vector<uint8_t> Take() { return std::move(m_bytes); }

 private:
  std::vector<uint8_t> m_bytes;
};

}  // namespace

bool CAviInspector::IsKeyVideoChunk(std::span<const uint8_t> chunk) {
  if (const std::optional<bool> intra = Mpeg4FirstPictureIsIntra(chunk)) return *intra;
  return Padded(static_cast<uint32_t>(chunk.size())) >= kKeyFrameSizeFallback;
}

// The header region of the repaired file: the parsed header with two
// streams, the OpenDML frame count, the INFO list with the stamp and the
// head of the movie list.
std::vector<uint8_t> CAviInspector::RepairHeaderBytes(bool final) const {
  CByteAppender out;
  std::array<uint8_t, 20> riff = m_riffHead;
  std::memcpy(riff.data() + 12, "LIST", 4);
  out.Bytes(riff.data(), riff.size());
  // The avih as read; its ids and size even when the source had none.
  std::array<uint8_t, 68> hdrl = m_hdrlBlock;
  std::memcpy(hdrl.data(), "hdrlavih", 8);
  PutLe32(hdrl.data() + 8, 56);
  PutLe32(hdrl.data() + 12 + 16, m_repairVideo);  // dwTotalFrames
  PutLe32(hdrl.data() + 12 + 24, 2);              // dwStreams
  out.Bytes(hdrl.data(), hdrl.size());

  std::array<uint8_t, 64> videoStrh = m_videoStrh;
  std::memcpy(videoStrh.data(), "strh", 4);
  PutLe32(videoStrh.data() + 8 + 32, m_repairVideo);
  out.FourCC("LIST");
  out.U32(4 + videoStrh.size() + m_videoStrf.size());
  out.FourCC("strl");
  out.Bytes(videoStrh.data(), videoStrh.size());
  out.Bytes(m_videoStrf.data(), m_videoStrf.size());

  std::array<uint8_t, 64> audioStrh = m_audioStrh;
  std::memcpy(audioStrh.data(), "strh", 4);
  PutLe32(audioStrh.data() + 8 + 32, m_repairAudio);
  const uint32_t formatBytes = kWaveFormatBytes + m_audioExtraSize;
  out.FourCC("LIST");
  out.U32(4 + static_cast<uint32_t>(audioStrh.size()) + kChunkHeaderBytes + Padded(formatBytes));
  out.FourCC("strl");
  out.Bytes(audioStrh.data(), audioStrh.size());
  out.FourCC("strf");
  out.U32(formatBytes);
  std::array<uint8_t, kAudioFormatRoom> format = m_audioFormat;
  PutLe16(format.data() + 16, m_audioExtraSize);
  out.Bytes(format.data(), formatBytes);
  if (formatBytes & 1u) out.Bytes(reinterpret_cast<const uint8_t*>("\0"), 1);

  out.FourCC("LIST");
  out.U32(16);
  out.FourCC("odml");
  out.FourCC("dmlh");
  out.U32(4);
  out.U32(m_repairVideo);

  // The INFO list as a closed movie of the suite carries it.
  CAviHeaderImage closed;
  closed.SetInfoText(CAviWriter::kStamp, CAviHeaderImage::kFinalIsftSize);
  out.Bytes(closed.InfoList().data(), closed.InfoList().size());

  PutLe32(out.At(16), static_cast<uint32_t>(out.Size() - 20));
  out.FourCC("LIST");
  out.U32(final ? m_repairMovieListSize : 0);
  out.FourCC("movi");
  if (final) {
    PutLe32(out.At(4), static_cast<uint32_t>(std::min(m_repairLength, kMaxFileLength) - 8));
  } else {
    PutLe32(out.At(4), 0);
  }
  return out.Take();
}

bool CAviInspector::RepairBegin(const std::string& outputPath) {
  RepairAbandon();
  m_errorText.clear();
  if (!m_isAvi || !m_hasVideoHeader || !m_hasAudioHeader || m_path.empty() || m_movieDataStart == 0) {
    return Fail(kCannotRepairText);
  }
  std::unique_ptr<IAviByteSource> source = m_openSource ? m_openSource(m_path) : nullptr;
  if (!source) return Fail(std::string(kSourceText) + "\n" + m_path);
  // The output must not be the source under another name: creating it would
  // truncate the recording being repaired.
  uint64_t device = 0;
  uint64_t inode = 0;
  struct stat output {};
  if (source->FileIdentity(device, inode) && ::stat(outputPath.c_str(), &output) == 0 &&
      static_cast<uint64_t>(output.st_dev) == device && static_cast<uint64_t>(output.st_ino) == inode) {
    return Fail(kSameFileText);
  }
  std::string reason;
  std::unique_ptr<CAviFileSink> sink = CAviFileSink::Create(outputPath, EAviOutput::kWholeJob, &reason);
  if (!sink) return Fail(std::string(kCreateText) + "\n" + outputPath + "\n" + reason);
  m_repairSource = std::move(source);
  m_output = std::move(sink);
  m_repairIndex.clear();
  m_repairLength = 0;
  m_repairVideo = 0;
  m_repairAudio = 0;
  m_repairFailed = false;
  m_repairIncomplete = false;
  const std::vector<uint8_t> header = RepairHeaderBytes(false);
  if (!RepairWrite(header.data(), header.size())) return false;
  m_repairMovieListSize = 4;
  return true;
}

bool CAviInspector::RepairWrite(const void* data, size_t size) {
  if (m_repairFailed || !m_output) return false;
  if (size > 0 && !m_output->Write(data, size)) {
    m_repairFailed = true;
    const std::string reason = m_output->LastErrorText();
    return Fail(reason.empty() ? kWriteText : std::string(kWriteText) + "\n" + reason);
  }
  m_repairLength += size;
  return true;
}

bool CAviInspector::RepairWriteChunk(uint32_t chunkId, const uint8_t* data, uint32_t size, uint32_t flags) {
  uint8_t head[kChunkHeaderBytes];
  PutLe32(head, chunkId);
  PutLe32(head + 4, size);
  static constexpr uint8_t kPad = 0;
  if (!RepairWrite(head, sizeof head) || !RepairWrite(data, size) || ((size & 1u) && !RepairWrite(&kPad, 1))) {
    return false;
  }
  m_repairIndex.push_back(AviIndexEntry{chunkId, flags, m_repairMovieListSize, size});
  m_repairMovieListSize += kChunkHeaderBytes + Padded(size);
  if (chunkId == kAviVideoChunkId) {
    ++m_repairVideo;
  } else {
    ++m_repairAudio;
  }
  return true;
}

bool CAviInspector::RepairCopyChunks(std::stop_token stop) {
  if (!m_output || !m_repairSource) return Fail(kOrderText);
  IAviByteSource& source = *m_repairSource;
  const uint64_t length = source.Length();
  const int total = m_videoCount + m_audioCount;
  std::vector<uint8_t> data;
  uint64_t position = m_movieDataStart;
  m_repairDroppedSound = 0;
  // A recording writes each block's sound chunk before the block's frames,
  // so a recording killed between the two ends in sound that no frame
  // follows. The sound chunks after the last frame wait (where they are in
  // the source) and are copied once a frame comes.
  std::vector<RepairChunk> pendingSound;
  const auto copyPendingSound = [&] {
    size_t copied = 0;
    while (copied < pendingSound.size() &&
           RepairCopyChunk(pendingSound[copied].position, pendingSound[copied].size, false, total, data)) {
      ++copied;
    }
    const bool all = copied == pendingSound.size();
    pendingSound.erase(pendingSound.begin(), pendingSound.begin() + static_cast<std::ptrdiff_t>(copied));
    return all;
  };
  while (!m_repairFailed) {
    if (stop.stop_requested()) {
      m_repairIncomplete = true;
      return Fail(kRepairCancelledText);
    }
    uint8_t head[8];
    if (!source.ReadAt(position, head, sizeof head)) break;
    const uint32_t id = GetLe32(head);
    const uint32_t size = GetLe32(head + 4);
    const EMovieChunk kind = ClassifyMovieChunk(id);
    const bool video = kind == EMovieChunk::kVideo;
    const bool audio = kind == EMovieChunk::kAudio;
    if (kind == EMovieChunk::kIdx1) break;
    if (kind == EMovieChunk::kUnknown) {
      position = NextKnownChunk(source, position);
      continue;
    }
    if (size > length - position - kChunkHeaderBytes) {
      // Another stream's id with a size that does not fit is no chunk:
      // search on. The first chunk of ours cut short ends the copy.
      if (kind != EMovieChunk::kOtherStream) break;
      position = NextKnownChunk(source, position);
      continue;
    }
    if (size > kMaxChunkBytes) break;
    if (audio) {
      pendingSound.push_back({position, size});
    } else if (video) {
      if (!copyPendingSound()) break;
      if (!RepairCopyChunk(position, size, true, total, data)) break;
    }
    position += kChunkHeaderBytes + uint64_t{Padded(size)};
  }
  // Of the sound that no frame followed, the chunks that mostly lie past the
  // picture's end are left out, so both end together. A file without any
  // frame keeps its sound, there being no picture to match.
  if (!m_repairFailed && source.ReadError() == 0) {
    const size_t keep = m_repairVideo == 0 ? pendingSound.size() : SoundChunksWithinPicture(pendingSound);
    m_repairDroppedSound = static_cast<uint32_t>(pendingSound.size() - keep);
    pendingSound.resize(keep);
    copyPendingSound();
  }
  // A failing drive is not the end of the file: the copy is incomplete.
  if (!m_repairFailed && source.ReadError() != 0) {
    m_repairIncomplete = true;
    Fail(std::string(kReadText) + "\n" + std::strerror(source.ReadError()));
  } else if (!m_repairFailed && m_repairVideo + m_repairAudio == 0) {
    m_repairIncomplete = true;
    Fail(kNothingText);
  }
  return !m_repairFailed && !m_repairIncomplete;
}

bool CAviInspector::RepairCopyChunk(uint64_t position, uint32_t size, bool video, int total,
                                    std::vector<uint8_t>& data) {
  const uint64_t after = m_repairLength + kChunkHeaderBytes + Padded(size) + kChunkHeaderBytes +
                         uint64_t{kAviIndexEntryBytes} * (m_repairIndex.size() + 1);
  if (after > kMaxFileLength) return false;
  data.resize(size);
  if (!m_repairSource->ReadAt(position + kChunkHeaderBytes, data.data(), size)) return false;
  const uint32_t flags = !video || IsKeyVideoChunk(data) ? kAviIndexKeyFrame : 0;
  if (!RepairWriteChunk(video ? kAviVideoChunkId : kAviAudioChunkId, data.data(), size, flags)) return false;
  char text[64];
  std::snprintf(text, sizeof text, "%06u[%06d]", m_repairVideo.load() + m_repairAudio.load(), total);
  ShowStatus(text);
  return true;
}

size_t CAviInspector::SoundChunksWithinPicture(const std::vector<RepairChunk>& sound) const {
  // The video stream's dwScale and dwRate, the sound's average bytes a second.
  const uint32_t scale = GetLe32(m_videoStrh.data() + 8 + 20);
  const uint32_t rate = GetLe32(m_videoStrh.data() + 8 + 24);
  const uint32_t bytesPerSecond = GetLe32(m_audioFormat.data() + 8);
  // Without a time base there is no end to compare: everything is kept.
  if (scale == 0 || rate == 0 || bytesPerSecond == 0) return sound.size();
  const double pictureEnd = static_cast<double>(m_repairVideo) * scale / rate;
  uint64_t soundBytes = 0;
  for (const AviIndexEntry& entry : m_repairIndex) {
    if (entry.chunkId == kAviAudioChunkId) soundBytes += entry.size;
  }
  size_t keep = 0;
  for (const RepairChunk& chunk : sound) {
    const double middle = (static_cast<double>(soundBytes) + chunk.size / 2.0) / bytesPerSecond;
    if (middle > pictureEnd) break;
    soundBytes += chunk.size;
    ++keep;
  }
  return keep;
}

bool CAviInspector::RepairWriteIndex() {
  if (!m_output) return Fail(kOrderText);
  std::vector<uint8_t> bytes(kChunkHeaderBytes + m_repairIndex.size() * kAviIndexEntryBytes);
  PutLe32(bytes.data(), AviFourCC("idx1"));
  PutLe32(bytes.data() + 4, static_cast<uint32_t>(m_repairIndex.size() * kAviIndexEntryBytes));
  uint8_t* p = bytes.data() + kChunkHeaderBytes;
  for (const AviIndexEntry& entry : m_repairIndex) {
    PutLe32(p, entry.chunkId);
    PutLe32(p + 4, entry.flags);
    PutLe32(p + 8, entry.offset);
    PutLe32(p + 12, entry.size);
    p += kAviIndexEntryBytes;
  }
  return RepairWrite(bytes.data(), bytes.size());
}

bool CAviInspector::RepairFinish() {
  if (!m_output) return Fail(kOrderText);
  // The header is made final whatever happened, so the output reads as far
  // as it goes.
  const std::vector<uint8_t> header = RepairHeaderBytes(true);
  bool written = !m_repairFailed;
  if (!m_output->SeekTo(0) || !m_output->Write(header.data(), header.size())) written = false;
  // A rebuilt movie without a chunk is no repair.
  if (written && !m_repairIncomplete && m_repairVideo + m_repairAudio == 0) {
    m_repairIncomplete = true;
    Fail(kNothingText);
  }
  // Only a whole repair takes the chosen name; an earlier file of it stays.
  if (!written || m_repairIncomplete) m_output->Abandon();
  if (!m_output->Close()) written = false;
  if (!written && m_errorText.empty()) {
    const std::string reason = m_output->LastErrorText();
    Fail(reason.empty() ? kWriteText : std::string(kWriteText) + "\n" + reason);
  }
  m_output.reset();
  m_repairSource.reset();
  m_repairIndex.clear();
  m_repairIndex.shrink_to_fit();
  return written && !m_repairIncomplete;
}

void CAviInspector::RepairAbandon() {
  if (m_output) {
    m_output->Abandon();
    m_output->Close();
  }
  m_output.reset();
  m_repairSource.reset();
  m_repairIndex.clear();
}
