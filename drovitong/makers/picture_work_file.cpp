/*
 * Manages the maker's temporary record file through a descriptor with positional reads and writes.
 * Append writes a 12-byte little-endian header and then the pixels at the tracked end offset,
 * advancing the end only when both writes succeed. Read and ParsePictureRecord check a header's
 * sides and length before sizing any buffer. Create replaces any open file, while Close and the
 * destructor close and remove it, so records last only while this object keeps the file open.
 */
#include "drovitong/makers/picture_work_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "drovitong/timeline/frame_form.h"
#include "media/little_endian.h"
#include "platform/positional_io.h"
#include "platform/temporary_files.h"

namespace {

// The work file is one of the suite's temporaries (temporary_files.h): a
// SIGTERM removes it, and a maker's start removes those of ended processes.
constexpr const char* kWorkFileName = "orvanta-pictures";

// The pixel length a record header must carry, or 0 when the size is refused.
std::size_t RecordPixelBytes(std::int32_t width, std::int32_t height, std::int32_t length) {
  // Example: a 2 × 3 picture has 18 pixel bytes, and only a length of exactly 18 is accepted; a
  // negative length or a size the frame form refuses gives 0.
  const std::size_t bytes = FrameFormBytes(width, height);
  if (bytes == 0 || length < 0 || static_cast<std::size_t>(length) != bytes) return 0;
  return bytes;
}

}  // namespace

CPictureWorkFile::~CPictureWorkFile() { Close(); }

bool CPictureWorkFile::Create(const std::string& folder) {
  // Closing first removes any earlier file, so one object never holds two.
  Close();
  // Old temporaries are cleared before the new file is made.
  RemoveStaleTemporariesOnce(folder);
  std::string path;
  // The name is made unique beside folder + kWorkFileName, with read and write access for the
  // owner only (0600).
  const int fd = CreateTemporaryBeside(folder + kWorkFileName, path, 0600);
  if (fd < 0) return false;
  m_fd = fd;
  m_path = std::move(path);
  // Records start at offset 0; m_end is where the next one goes.
  m_end = 0;
  return true;
}

void CPictureWorkFile::Close() {
  if (m_fd < 0) return;
  ::close(m_fd);
  RemoveTemporary(m_path);
  m_fd = -1;
  // The state is reset so a later Create, or a second Close, sees no open file.
  m_path.clear();
  m_end = 0;
}

std::optional<std::uint64_t> CPictureWorkFile::Append(std::int32_t width, std::int32_t height,
                                                      std::span<const std::uint8_t> pixels) {
  if (m_fd < 0) return std::nullopt;
  const std::size_t bytes = FrameFormBytes(width, height);
  // Sizes the frame form refuses, or pixels of another length, are refused before anything is
  // written.
  if (bytes == 0 || pixels.size() != bytes) return std::nullopt;
  std::uint8_t header[kRecordHeaderBytes];
  PutLe32(header, static_cast<std::uint32_t>(width));
  PutLe32(header + 4, static_cast<std::uint32_t>(height));
  PutLe32(header + 8, static_cast<std::uint32_t>(bytes));
  // Example: after two 2 × 3 records of 12 + 18 bytes each, m_end is 60, so the third record
  // starts at 60.
  const std::uint64_t offset = m_end;
  if (!WriteAllAt(m_fd, header, sizeof header, offset) ||
      !WriteAllAt(m_fd, pixels.data(), pixels.size(), offset + kRecordHeaderBytes)) {
    // A half record stays out of the list and is cut off again.
    (void)::ftruncate(m_fd, static_cast<off_t>(offset));
    return std::nullopt;
  }
  m_end = offset + kRecordHeaderBytes + bytes;
  return offset;
}

std::optional<PictureRecord> CPictureWorkFile::Read(std::uint64_t offset) const {
  if (m_fd < 0) return std::nullopt;
  struct stat info {};
  if (::fstat(m_fd, &info) != 0) return std::nullopt;
  // The file's real length bounds the read, so a header claiming more pixels than remain is
  // refused.
  const auto fileLength = static_cast<std::uint64_t>(info.st_size);
  // offset is checked before the subtraction so it cannot wrap.
  if (offset > fileLength || fileLength - offset < kRecordHeaderBytes) return std::nullopt;
  std::uint8_t header[kRecordHeaderBytes];
  if (!ReadAllAt(m_fd, header, sizeof header, offset)) return std::nullopt;
  PictureRecord record{GetLeInt32(header), GetLeInt32(header + 4), {}};
  const std::size_t bytes = RecordPixelBytes(record.width, record.height, GetLeInt32(header + 8));
  // This subtraction cannot wrap, because the check above proved at least 12 bytes remain after
  // offset.
  if (bytes == 0 || fileLength - offset - kRecordHeaderBytes < bytes) return std::nullopt;
  record.pixels.resize(bytes);
  if (!ReadAllAt(m_fd, record.pixels.data(), bytes, offset + kRecordHeaderBytes)) return std::nullopt;
  return record;
}

// Applies the same checks as Read to a span whose first 12 bytes are the header.
std::optional<PictureRecord> ParsePictureRecord(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < CPictureWorkFile::kRecordHeaderBytes) return std::nullopt;
  PictureRecord record{GetLeInt32(bytes.data()), GetLeInt32(bytes.data() + 4), {}};
  const std::size_t length = RecordPixelBytes(record.width, record.height, GetLeInt32(bytes.data() + 8));
  // The subtraction cannot wrap, because the size was checked against the header length at the
  // top.
  if (length == 0 || bytes.size() - CPictureWorkFile::kRecordHeaderBytes < length) return std::nullopt;
  const auto* pixels = bytes.data() + CPictureWorkFile::kRecordHeaderBytes;
  record.pixels.assign(pixels, pixels + length);
  return record;
}
