// Inspection of any AVI file and the in-place frame-duration patch.
#include "media/avi_examiner.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "media/avi_file_sink.h"
#include "media/avi_frame_rate.h"
#include "media/little_endian.h"

namespace {

constexpr uint32_t kStreamHeaderBodyBytes = 56;
constexpr uint32_t kAvihBodyBytes = 56;
constexpr uint32_t kBitmapHeaderBytes = 40;
constexpr uint32_t kWaveFormatBytes = 18;
constexpr size_t kScanWindowBytes = 64 * 1024;

// Offsets inside the stored pieces.
constexpr size_t kAvihBodyInBlock = 12;           // hdrl block: "hdrl", "avih", size, body
constexpr size_t kStrhBody = 8;                   // strh chunk: id, size, body
constexpr size_t kStrhHandler = kStrhBody + 4;
constexpr size_t kStrhScale = kStrhBody + 20;
constexpr size_t kStrhRate = kStrhBody + 24;
constexpr size_t kStrhLength = kStrhBody + 32;


constexpr const char* kVideoHeaderText = "비디오 헤더 정보를 읽습니다.";
constexpr const char* kAudioHeaderText = "오디오 헤더 정보를 읽습니다.";
constexpr const char* kIndxText = "indx 정보를 읽습니다.";
constexpr const char* kOdmlText = "odml 정보를 읽습니다.";
constexpr const char* kInfoText = "INFO 정보를 읽습니다.";
constexpr const char* kIdx1Text = "idx1 정보를 읽습니다.";

constexpr const char* kCannotPatchText = "AVI 파일의 비디오 헤더를 읽지 못해 프레임 시간을 고칠 수 없습니다.";
constexpr const char* kZeroPeriodText = "프레임 시간은 0보다 커야 합니다.";
constexpr const char* kPatchOpenText = "파일을 고치려고 열 수 없습니다.";
constexpr const char* kPatchWriteText = "파일에 프레임 시간을 쓰지 못했습니다.";
constexpr const char* kInspectReadText =
    "파일을 읽는 중에 오류가 났습니다. 드라이브가 손상되었거나 분리되었을 수 있습니다.";

uint64_t Padded(uint64_t size) { return size + (size & 1u); }

bool Is(const uint8_t* bytes, std::string_view fourcc) { return GetLe32(bytes) == AviFourCC(fourcc); }

bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }
bool IsLetter(uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// "NNxx": a stream's chunk (two digits, the stream number, then its type).
bool IsStreamChunkId(uint32_t id) {
  return IsDigit(id & 0xFF) && IsDigit((id >> 8) & 0xFF) && IsLetter((id >> 16) & 0xFF) && IsLetter(id >> 24);
}
int StreamNumber(uint32_t id) {
  return static_cast<int>((id & 0xFF) - '0') * 10 + static_cast<int>(((id >> 8) & 0xFF) - '0');
}
// The two characters of a chunk id's upper half ("dc", "wb") or lower half ("ix").
constexpr uint32_t TwoCC(char a, char b) {
  return static_cast<uint32_t>(static_cast<uint8_t>(a)) | static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8;
}
uint32_t StreamType(uint32_t id) { return id >> 16; }

// "ixNN": an OpenDML index chunk of stream NN.
bool IsIndexChunkId(uint32_t id) {
  return (id & 0xFFFF) == TwoCC('i', 'x') && IsDigit((id >> 16) & 0xFF) && IsDigit(id >> 24);
}

bool WriteU32At(int fd, uint64_t offset, uint32_t value) {
  uint8_t bytes[4];
  PutLe32(bytes, value);
  return ::pwrite(fd, bytes, sizeof bytes, static_cast<off_t>(offset)) == static_cast<ssize_t>(sizeof bytes);
}

}  // namespace

CAviInspector::CAviInspector(AviVideoDecoderMaker makeDecoder) : m_makeDecoder(std::move(makeDecoder)) {}

CAviInspector::~CAviInspector() {
  RepairAbandon();
  Close();
}

void CAviInspector::ShowStatus(const std::string& text) {
  if (text == m_statusText) return;
  m_statusText = text;
  if (m_status) m_status(m_statusText);
}

bool CAviInspector::Fail(std::string text) {
  m_errorText = std::move(text);
  return false;
}

void CAviInspector::ResetInspection() {
  m_riffHead.fill(0);
  m_hdrlBlock.fill(0);
  m_videoStrh.fill(0);
  m_videoStrf.fill(0);
  m_audioStrh.fill(0);
  m_audioFormat.fill(0);
  m_audioFormatTag = 0;
  m_audioChannels = 0;
  m_audioSamplesPerSec = 0;
  m_audioAvgBytesPerSec = 0;
  m_audioBlockAlign = 0;
  m_audioExtraSize = 0;
  m_info.clear();
  m_path.clear();
  m_microSecPerFrameOffset = 0;
  m_videoRateOffset = 0;
  m_movieDataStart = 0;
  m_declaredMovieListEnd = 0;
  m_isAvi = false;
  m_damaged = false;
  m_hasVideoHeader = false;
  m_hasAudioHeader = false;
  m_hasIndx = false;
  m_hasIdx1 = false;
  m_streamCount = 0;
  m_videoStream = -1;
  m_audioStream = -1;
  m_videoCount = 0;
  m_audioCount = 0;
}

int CAviInspector::Inspect(const std::string& path) {
  ResetInspection();
  m_errorText.clear();
  m_path = path;
  std::unique_ptr<IAviByteSource> source = m_openSource ? m_openSource(path) : nullptr;
  if (!source) return -1;
  return InspectOpened(*source);
}

int CAviInspector::InspectSource(std::unique_ptr<IAviByteSource> source) {
  // A path left from an earlier inspection would send a patch or a repair
  // to that other file with this one's offsets.
  ResetInspection();
  m_errorText.clear();
  if (!source) return -1;
  return InspectOpened(*source);
}

int CAviInspector::InspectOpened(IAviByteSource& file) {
  // "RIFF", size, "AVI ", "LIST", hdrl size, and at least the hdrl block.
  int result = -1;
  if (file.Length() >= m_riffHead.size() + m_hdrlBlock.size() &&
      file.ReadAt(0, m_riffHead.data(), m_riffHead.size()) && Is(m_riffHead.data(), "RIFF") &&
      Is(m_riffHead.data() + 8, "AVI ")) {
    m_isAvi = true;
    result = ParseHeaderLists(file);
  }
  NoteReadError(file, kInspectReadText);
  return result;
}

void CAviInspector::NoteReadError(const IAviByteSource& source, const char* text) {
  if (const int error = source.ReadError(); error != 0 && m_errorText.empty()) {
    m_errorText = std::string(text) + "\n" + std::strerror(error);
  }
}

// Walks the header lists chunk by chunk: a list header is entered (its type
// is read as the next id), every other chunk is read or skipped by its
// declared size. A header that ends early leaves the damaged flag clear:
// without a movie list there is nothing to rebuild.
int CAviInspector::ParseHeaderLists(IAviByteSource& source) {
  const uint64_t length = source.Length();
  uint64_t position = 12;
  uint32_t listSize = 0;
  uint32_t streamType = 0;
  for (;;) {
    uint8_t head[8];
    if (!source.ReadAt(position, head, 4)) break;
    const uint32_t id = GetLe32(head);
    // List types: the list's chunks follow.
    if (id == AviFourCC("hdrl") || id == AviFourCC("strl") || id == AviFourCC("odml")) {
      if (id == AviFourCC("odml")) ShowStatus(kOdmlText);
      position += 4;
      continue;
    }
    if (id == AviFourCC("movi")) {
      m_declaredMovieListEnd = position + listSize;
      m_movieDataStart = position + 4;
      return ScanMovieList(source, m_movieDataStart);
    }
    if (id == AviFourCC("INFO")) {
      ShowStatus(kInfoText);
      if (listSize < 4 || listSize - 4 > length - position - 4) break;
      ReadInfo(source, position + 4, listSize - 4);
      position += 4 + Padded(listSize - 4);
      continue;
    }
    if (!source.ReadAt(position + 4, head + 4, 4)) break;
    const uint32_t size = GetLe32(head + 4);
    if (id == AviFourCC("LIST")) {
      listSize = size;
      position += 8;
      continue;
    }
    const uint64_t body = position + 8;
    if (size > length - body) break;
    if (id == AviFourCC("avih")) {
      // The patch writes the period only inside the chunk.
      m_microSecPerFrameOffset = size >= 4 ? body : 0;
      std::memcpy(m_hdrlBlock.data(), "hdrlavih", 8);
      PutLe32(m_hdrlBlock.data() + 8, kAvihBodyBytes);
      source.ReadAt(body, m_hdrlBlock.data() + kAvihBodyInBlock, std::min(size, kAvihBodyBytes));
    } else if (id == AviFourCC("strh")) {
      ReadStreamHeader(source, position, size, streamType);
    } else if (id == AviFourCC("strf")) {
      ReadStreamFormat(source, position, size, streamType);
      streamType = 0;
    } else if (id == AviFourCC("indx")) {
      ShowStatus(kIndxText);
      m_hasIndx = true;
    }
    // Anything else (JUNK, strn, dmlh, vprp, ...) is skipped.
    position = body + Padded(size);
  }
  return -1;
}

// The first stream header of each type is the one reported; its format
// chunk follows it.
void CAviInspector::ReadStreamHeader(IAviByteSource& source, uint64_t position, uint32_t size, uint32_t& streamType) {
  std::array<uint8_t, 64> chunk{};
  const int number = m_streamCount++;
  const uint32_t bodyBytes = std::min(size, kStreamHeaderBodyBytes);
  if (!source.ReadAt(position, chunk.data(), 8 + bodyBytes) || bodyBytes < 4) {
    streamType = 0;
    return;
  }
  PutLe32(chunk.data() + 4, kStreamHeaderBodyBytes);
  streamType = GetLe32(chunk.data() + kStrhBody);
  if (streamType == AviFourCC("vids") && !m_hasVideoHeader) {
    ShowStatus(kVideoHeaderText);
    m_videoStrh = chunk;
    // The patch writes the rate only inside the chunk.
    m_videoRateOffset = 8 + size >= kStrhRate + 4 ? position + kStrhRate : 0;
    m_videoStream = number;
    m_hasVideoHeader = true;
  } else if (streamType == AviFourCC("auds") && !m_hasAudioHeader) {
    ShowStatus(kAudioHeaderText);
    m_audioStrh = chunk;
    m_audioStream = number;
    m_hasAudioHeader = true;
  } else {
    streamType = 0;
  }
}

void CAviInspector::ReadStreamFormat(IAviByteSource& source, uint64_t position, uint32_t size, uint32_t streamType) {
  if (streamType == AviFourCC("vids")) {
    m_videoStrf.fill(0);
    std::memcpy(m_videoStrf.data(), "strf", 4);
    PutLe32(m_videoStrf.data() + 4, kBitmapHeaderBytes);
    source.ReadAt(position + 8, m_videoStrf.data() + 8, std::min(size, kBitmapHeaderBytes));
  } else if (streamType == AviFourCC("auds")) {
    m_audioFormat.fill(0);
    const uint32_t kept = std::min(size, kAudioFormatRoom);
    source.ReadAt(position + 8, m_audioFormat.data(), kept);
    StoreAudioFormat(kept);
  }
}

void CAviInspector::StoreAudioFormat(uint32_t size) {
  const uint8_t* format = m_audioFormat.data();
  m_audioFormatTag = GetLe16(format);
  m_audioChannels = GetLe16(format + 2);
  m_audioSamplesPerSec = GetLe32(format + 4);
  m_audioAvgBytesPerSec = GetLe32(format + 8);
  m_audioBlockAlign = GetLe16(format + 12);
  // The extra bytes kept are those the chunk and the room hold.
  const uint32_t room = size > kWaveFormatBytes ? size - kWaveFormatBytes : 0;
  m_audioExtraSize = static_cast<uint16_t>(std::min<uint32_t>(GetLe16(format + 16), room));
}

void CAviInspector::ReadInfo(IAviByteSource& source, uint64_t position, uint32_t size) {
  const uint32_t kept = std::min(size, kMaxInfoBytes);
  m_info.assign(kept + 1, 0);
  if (!source.ReadAt(position, m_info.data(), kept)) m_info.clear();
}

CAviInspector::EMovieChunk CAviInspector::ClassifyMovieChunk(uint32_t id) const {
  if (id == AviFourCC("idx1")) return EMovieChunk::kIdx1;
  if (IsIndexChunkId(id)) return EMovieChunk::kIndex;
  if (!IsStreamChunkId(id)) return EMovieChunk::kUnknown;
  // Without its stream header a stream is taken at the suite's number.
  const int video = m_hasVideoHeader ? m_videoStream : 0;
  const int audio = m_hasAudioHeader ? m_audioStream : 1;
  const int number = StreamNumber(id);
  const uint32_t type = StreamType(id);
  if (number == video && (type == TwoCC('d', 'c') || type == TwoCC('d', 'b'))) return EMovieChunk::kVideo;
  if (number == audio && type == TwoCC('w', 'b')) return EMovieChunk::kAudio;
  return EMovieChunk::kOtherStream;
}

// Counts the chunks of the movie list up to idx1. A chunk cut short by the
// end of the file, or no idx1, marks the file as damaged; so does a movie
// list whose declared size does not end where idx1 starts (a header never
// finalised).
int CAviInspector::ScanMovieList(IAviByteSource& source, uint64_t position) {
  const uint64_t length = source.Length();
  char text[64];
  for (;;) {
    uint8_t head[8];
    if (!source.ReadAt(position, head, 4)) break;
    const uint32_t id = GetLe32(head);
    const EMovieChunk kind = ClassifyMovieChunk(id);
    if (kind == EMovieChunk::kUnknown) {
      position = NextKnownChunk(source, position);
      continue;
    }
    if (!source.ReadAt(position + 4, head + 4, 4)) break;
    const uint64_t size = GetLe32(head + 4);
    if (size > length - position - 8) {
      // Another stream's id with a size that does not fit is no chunk after
      // all: search on. A chunk of ours cut short ends the movie list.
      if (kind != EMovieChunk::kOtherStream) break;
      position = NextKnownChunk(source, position);
      continue;
    }
    if (kind == EMovieChunk::kIdx1) {
      m_hasIdx1 = true;
      ShowStatus(kIdx1Text);
      m_damaged = position != m_declaredMovieListEnd;
      return m_damaged ? -1 : 1;
    }
    if (kind == EMovieChunk::kVideo) {
      ++m_videoCount;
      std::snprintf(text, sizeof text, "%d video frame", m_videoCount);
      ShowStatus(text);
    } else if (kind == EMovieChunk::kAudio) {
      ++m_audioCount;
      std::snprintf(text, sizeof text, "%d audio frame", m_audioCount);
      ShowStatus(text);
    }
    // Index chunks (ix00, ...) and other streams' chunks: skipped uncounted.
    position += 8 + Padded(size);
  }
  m_damaged = true;
  return -1;
}

uint64_t CAviInspector::NextKnownChunk(IAviByteSource& source, uint64_t position) const {
  const uint64_t length = source.Length();
  // A list inside the movie list ("rec ") is entered, a JUNK chunk skipped
  // whole; anything else is searched four bytes at a time.
  uint8_t head[8];
  if (source.ReadAt(position, head, sizeof head)) {
    const uint32_t size = GetLe32(head + 4);
    if (Is(head, "LIST") && position + 12 <= length) return position + 12;
    if (Is(head, "JUNK") && size <= length - position - 8) return position + 8 + Padded(size);
  }
  position += 4;
  std::vector<uint8_t> window(static_cast<size_t>(std::min<uint64_t>(kScanWindowBytes, length - std::min(position, length))));
  while (position + 4 <= length) {
    const size_t count = static_cast<size_t>(std::min<uint64_t>(window.size(), length - position));
    if (!source.ReadAt(position, window.data(), count)) break;
    size_t step = 0;
    for (; step + 4 <= count; step += 4) {
      const EMovieChunk kind = ClassifyMovieChunk(GetLe32(window.data() + step));
      if (kind != EMovieChunk::kUnknown && kind != EMovieChunk::kOtherStream) return position + step;
    }
    position += step;
  }
  return length;
}

std::span<const uint8_t> CAviInspector::InfoBody() const {
  if (m_info.empty()) return {};
  return std::span<const uint8_t>(m_info.data(), m_info.size() - 1);
}

std::string CAviInspector::InfoText() const {
  if (m_info.size() <= 8) return {};
  return std::string(reinterpret_cast<const char*>(m_info.data() + 8));
}

int32_t CAviInspector::GetWidth() const { return GetLeInt32(m_hdrlBlock.data() + kAvihBodyInBlock + 32); }
int32_t CAviInspector::GetHeight() const { return GetLeInt32(m_hdrlBlock.data() + kAvihBodyInBlock + 36); }
uint32_t CAviInspector::GetTotalFrames() const { return GetLe32(m_hdrlBlock.data() + kAvihBodyInBlock + 16); }
uint32_t CAviInspector::GetMicroSecPerFrame() const { return GetLe32(m_hdrlBlock.data() + kAvihBodyInBlock); }
std::string CAviInspector::GetVideoHandler() const {
  return std::string(reinterpret_cast<const char*>(m_videoStrh.data() + kStrhHandler), 4);
}
uint32_t CAviInspector::GetFramesPerSecond() const { return GetLe32(m_videoStrh.data() + kStrhRate); }
uint32_t CAviInspector::GetVideoScale() const { return GetLe32(m_videoStrh.data() + kStrhScale); }
uint32_t CAviInspector::GetVideoLength() const { return GetLe32(m_videoStrh.data() + kStrhLength); }
uint32_t CAviInspector::GetAudioRate() const { return GetLe32(m_audioStrh.data() + kStrhRate); }

bool CAviInspector::PatchFrameDuration(uint32_t microSecPerFrame, uint32_t rate) {
  if (!m_isAvi || !m_hasVideoHeader || m_path.empty() || m_microSecPerFrameOffset == 0 ||
      m_videoRateOffset == 0) {
    return Fail(kCannotPatchText);
  }
  if (microSecPerFrame == 0) return Fail(kZeroPeriodText);
  // Keep the stream's rate over its scale equal to the new period.
  const uint64_t scale = GetVideoScale();
  if (scale != 0 && scale != kAviRateScale) {
    rate = static_cast<uint32_t>(std::min<uint64_t>((scale * 1000000 + microSecPerFrame / 2) / microSecPerFrame,
                                                    UINT32_MAX));
  }
  const int fd = ::open(m_path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return Fail(std::string(kPatchOpenText) + "\n" + m_path + "\n" + std::strerror(errno));
  const bool written = WriteU32At(fd, m_microSecPerFrameOffset, microSecPerFrame) &&
                       WriteU32At(fd, m_videoRateOffset, rate);
  const int writeError = errno;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed) {
    return Fail(std::string(kPatchWriteText) + "\n" + std::strerror(written ? errno : writeError));
  }
  PutLe32(m_hdrlBlock.data() + kAvihBodyInBlock, microSecPerFrame);
  PutLe32(m_videoStrh.data() + kStrhRate, rate);
  return true;
}
