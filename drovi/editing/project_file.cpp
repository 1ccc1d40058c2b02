/*
 * Encodes a ProjectFile into its byte layout and parses bytes back, both in one fixed field order.
 * Before any byte is emitted, the writer checks every string against its field with Fits. The
 * parser reads the same order through CReader, whose every read checks the bytes left, and it
 * accepts only input consumed exactly to its end.
 */
#include "drovi/editing/project_file.h"

#include <cstring>

#include "platform/text_encoding.h"

namespace {

constexpr size_t kMagicBytes = 9;
// A record without its transition name: two text fields and five numbers.
constexpr size_t kFixedRecordBytes = 2 * kClipTextFieldBytes + 5 * 4;

// Low byte first, so 0x01020304 goes out as 04 03 02 01.
void PutU32(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Fits has held the text below the field size, so at least one zero follows it; a 10-byte title
// takes 2038 zeros.
void PutField(std::string& out, const std::string& text) {
  out += text;
  out.append(kClipTextFieldBytes - text.size(), '\0');
}

bool Refuse(std::string* error, const std::string& text) {
  if (error != nullptr) *error = text;
  return false;
}

bool Fits(const ProjectFile& project, std::string* error) {
  // The +1 counts the terminating zero: a 1023-byte name fits its 1024-byte bound, but a 1024-byte
  // one is refused.
  if (project.name.size() + 1 > kMaxProjectNameBytes) {
    return Refuse(error, "프로젝트 파일의 경로가 너무 깁니다 (1023 바이트까지).");
  }
  for (const ProjectClipRecord& clip : project.clips) {
    if (clip.title.size() + 1 > kClipTextFieldBytes || clip.path.size() + 1 > kClipTextFieldBytes) {
      // Only the first 256 bytes of the path go into the message.
      return Refuse(error, "영화 파일의 경로가 너무 깁니다 (2047 바이트까지).\n" + clip.path.substr(0, 256));
    }
    if (clip.transitionName.size() + 1 > kMaxTransitionNameBytes) {
      return Refuse(error, "전환효과의 이름이 너무 깁니다 (255 바이트까지).");
    }
  }
  return true;
}

// Reads the bytes front to back; any read past the end fails the reader.
class CReader {
 public:
  explicit CReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

  size_t Left() const { return m_bytes.size() - m_at; }
  bool U32(std::uint32_t& value) {
    if (Left() < 4) return false;
    value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(m_bytes[m_at + i]) << (8 * i);
    m_at += 4;
    return true;
  }
  bool Byte(std::uint8_t& value) {
    if (Left() < 1) return false;
    value = m_bytes[m_at++];
    return true;
  }
  // size bytes holding a zero-terminated text; the text before the zero.
  bool Text(size_t size, std::string& text) {
    // A zero size is refused, so a stored length of 0 fails; the writer's lengths always count the
    // zero.
    if (size == 0 || Left() < size) return false;
    const auto* start = reinterpret_cast<const char*>(m_bytes.data() + m_at);
    // The text ends at the first zero inside the field and the rest of the field is skipped; a
    // field without any zero fails.
    const void* zero = std::memchr(start, 0, size);
    if (zero == nullptr) return false;
    text = FileTextToUtf8(std::string_view(start, static_cast<const char*>(zero) - start));
    m_at += size;
    return true;
  }
  bool Magic() {
    // It compares the buffer's first bytes, not the bytes at the read position, so it only works
    // as the first read.
    if (Left() < kMagicBytes || std::memcmp(m_bytes.data(), kProjectMagic, kMagicBytes) != 0) return false;
    m_at += kMagicBytes;
    return true;
  }

 private:
  std::span<const std::uint8_t> m_bytes;
  size_t m_at = 0;
};

bool ReadRecord(CReader& reader, ProjectClipRecord& clip) {
  std::uint32_t nameBytes = 0;
  // Fields are read in the writer's order. A length over 60 stops the record before its name is
  // read, and a name length over 256 is refused before any of its bytes are taken.
  return reader.Text(kClipTextFieldBytes, clip.title) && reader.Text(kClipTextFieldBytes, clip.path) &&
         reader.U32(clip.sectionStartMs) && reader.U32(clip.sectionEndMs) && reader.U32(clip.transitionId) &&
         reader.U32(clip.transitionLength) && clip.transitionLength <= kMaxTransitionSeconds &&
         reader.U32(nameBytes) && nameBytes <= kMaxTransitionNameBytes && reader.Text(nameBytes, clip.transitionName);
}

}  // namespace

std::optional<std::string> ProjectFileBytes(const ProjectFile& project, std::string* error) {
  if (!Fits(project, error)) return std::nullopt;
  std::string out(kProjectMagic, kMagicBytes);
  PutU32(out, static_cast<std::uint32_t>(project.name.size() + 1));
  out += project.name;
  out.push_back('\0');
  out.push_back(project.modified ? '\1' : '\0');
  PutU32(out, static_cast<std::uint32_t>(project.clips.size()));
  for (const ProjectClipRecord& clip : project.clips) {
    PutField(out, clip.title);
    PutField(out, clip.path);
    PutU32(out, clip.sectionStartMs);
    PutU32(out, clip.sectionEndMs);
    PutU32(out, clip.transitionId);
    PutU32(out, clip.transitionLength);
    // The length written counts the zero that follows the name.
    PutU32(out, static_cast<std::uint32_t>(clip.transitionName.size() + 1));
    out += clip.transitionName;
    out.push_back('\0');
  }
  return out;
}

std::optional<ProjectFile> ParseProjectFile(std::span<const std::uint8_t> bytes) {
  CReader reader(bytes);
  ProjectFile project;
  std::uint32_t nameBytes = 0;
  std::uint8_t flag = 0;
  std::uint32_t count = 0;
  if (!reader.Magic() || !reader.U32(nameBytes) || nameBytes > kMaxProjectNameBytes ||
      !reader.Text(nameBytes, project.name) || !reader.Byte(flag) || !reader.U32(count)) {
    return std::nullopt;
  }
  project.modified = flag != 0;
  // Each record holds at least its fixed part and a one-byte name.
  if (count > reader.Left() / (kFixedRecordBytes + 1)) return std::nullopt;
  project.clips.resize(count);
  for (ProjectClipRecord& clip : project.clips) {
    if (!ReadRecord(reader, clip)) return std::nullopt;
  }
  if (reader.Left() != 0) return std::nullopt;  // nothing follows the last record
  return project;
}
