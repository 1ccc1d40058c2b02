/*
 * Builds a block file by writing a little-endian header of frame count, width and height into a
 * temporary file, then each frame at its computed offset. The file is then fsynced, closed and
 * moved to the first free numbered name. Create comes first, WriteFrame once per frame, and
 * Publish only after every frame. Discard is called by Create and on each failure, closing and
 * removing the temporary. A process-wide atomic limit lets WriteAt fail with ENOSPC, as a full
 * disk would.
 */
#include "drovitong/panels/effect_block_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

#include "drovitong/timeline/block_object.h"
#include "drovitong/timeline/pbl_header.h"
#include "drovitong/timeline/stamped_file.h"
#include "media/little_endian.h"
#include "platform/positional_io.h"
#include "platform/temporary_files.h"

namespace {

constexpr int kMostNames = 10000;

// The injected fault: a byte count, or −1 for none.
std::atomic<long long> g_failAfter{-1};

// Renames from to to unless to exists: EEXIST then, to stays as it was.
// Where the file system cannot rename so, a hard link does the same.
bool RenameNew(const std::string& from, const std::string& to) {
  // RENAME_NOREPLACE fails with EEXIST when to already exists, leaving it untouched.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // EINVAL or ENOSYS means the flag is unsupported. link also refuses an existing name with
  // EEXIST, and the temporary name is removed afterwards.
  if (errno != EINVAL && errno != ENOSYS) return false;
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}

}  // namespace

void CEffectBlockFile::SetWriteFaultForTesting(std::optional<std::uint64_t> failAfter) {
  g_failAfter = failAfter ? static_cast<long long>(*failAfter) : -1;
}

bool CEffectBlockFile::WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
  const long long failAfter = g_failAfter.load();
  // The fault fires when a write would end past the limit. Example: with a limit of 100, 8 bytes
  // at offset 96 would end at 104, so nothing is written and errno is ENOSPC.
  if (failAfter >= 0 && offset + bytes.size() > static_cast<unsigned long long>(failAfter)) {
    errno = ENOSPC;
    return false;
  }
  return WriteAllAt(m_fd, bytes.data(), bytes.size(), offset);
}

bool CEffectBlockFile::Create(const std::string& pictureFolder, std::int32_t frames, std::int32_t width,
                              std::int32_t height) {
  Discard();
  m_path = StampedFileName(pictureFolder, CBlockObject::kFileTag, CBlockObject::kExtension, LocalTimeNow());
  const PblHeader header{frames, width, height};
  // Negative frame counts and a zero frame size are refused before any file is made.
  if (frames < 0 || header.FrameBytes() == 0) return false;
  m_fd = CreateTemporaryBeside(m_path, m_tempPath, 0666);
  if (m_fd < 0) return false;
  std::uint8_t bytes[PblHeader::kBytes];
  PutLe32(bytes, static_cast<std::uint32_t>(frames));
  PutLe32(bytes + 4, static_cast<std::uint32_t>(width));
  PutLe32(bytes + 8, static_cast<std::uint32_t>(height));
  if (!WriteAt(0, bytes)) {
    Discard();
    return false;
  }
  m_frames = frames;
  m_written = 0;
  m_frameBytes = header.FrameBytes();
  return true;
}

bool CEffectBlockFile::WriteFrame(std::span<const std::uint8_t> pixels) {
  if (m_fd < 0 || m_written >= m_frames || pixels.size() != m_frameBytes) return false;
  // Frames are placed by number, not appended. Frame 2 starts at the header size plus two frame
  // sizes.
  const std::uint64_t offset = PblHeader::kBytes + m_frameBytes * static_cast<std::uint64_t>(m_written);
  if (!WriteAt(offset, pixels)) return false;
  ++m_written;
  return true;
}

bool CEffectBlockFile::Publish() {
  // Publish needs exactly every frame written.
  if (m_fd < 0 || m_written != m_frames) return false;
  const bool flushed = ::fsync(m_fd) == 0;
  const bool closed = ::close(m_fd) == 0;
  m_fd = -1;
  if (!flushed || !closed) {
    Discard();
    return false;
  }
  // Names are tried from 1 to kMostNames. Any error other than EEXIST stops the search and
  // discards the temporary.
  for (int n = 1; n <= kMostNames; ++n) {
    const std::string candidate = NumberedPath(m_path, n);
    if (RenameNew(m_tempPath, candidate)) {
      ForgetTemporary(m_tempPath);
      m_path = candidate;
      // The temporary path is cleared, so the destructor's Discard removes nothing after a
      // successful Publish.
      m_tempPath.clear();
      return true;
    }
    if (errno != EEXIST) break;
  }
  Discard();
  return false;
}

// Repeat calls do nothing more: the descriptor is already -1 and the path is cleared.
void CEffectBlockFile::Discard() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  RemoveTemporary(m_tempPath);
  m_tempPath.clear();
}
