/*
 * Backs a picture block with an open PBL file. Open checks the header against the file size, while
 * CreateBlock writes a header and extends a new file to its full size. Both hand the descriptor to
 * UseFile, which sizes the picture buffer under m_pictureMutex. PictureFor then reads the frame
 * named by the placement into a spare buffer, swaps it in and returns a lease holding the lock.
 */
#include "drovitong/timeline/block_object.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "drovitong/timeline/object_message.h"
#include "drovitong/timeline/stamped_file.h"
#include "media/little_endian.h"
#include "platform/positional_io.h"
#include "platform/regular_file_read.h"

CBlockObject::CBlockObject() : CTimelineObject(kTimelineBlock) {}

CBlockObject::~CBlockObject() { CBlockObject::Release(); }

bool CBlockObject::Open(const std::string& path) {
  CloseFile();
  SetSourcePath(path);
  const int fd = OpenRegularFile(path);
  struct stat info {};
  std::uint8_t bytes[PblHeader::kBytes];
  std::optional<PblHeader> header;
  if (fd >= 0 && ::fstat(fd, &info) == 0 && ReadAllAt(fd, bytes, sizeof bytes, 0))
    header = ParsePblHeader(bytes, static_cast<std::uint64_t>(info.st_size));
  // When UseFile refuses the size the descriptor has not been stored yet, so it is closed here.
  if (!header || !UseFile(fd, *header)) {
    if (fd >= 0) ::close(fd);
    ShowObjectMessage(kFileErrorFormat, path);
    return false;
  }
  return true;
}

bool CBlockObject::CreateBlock(const std::string& pictureFolder, std::int32_t frames, std::int32_t width,
                               std::int32_t height) {
  CloseFile();
  const PblHeader header{frames, width, height};
  std::string made;
  const std::string path = StampedFileName(pictureFolder, kFileTag, kExtension, LocalTimeNow());
  // The name is built before the checks so the message can name it even when nothing was created.
  if (frames < 0 || header.FrameBytes() == 0) {
    ShowObjectMessage(kFileErrorFormat, path);
    return false;
  }
  const int fd = CreateNewFile(path, made);
  std::uint8_t bytes[PblHeader::kBytes];
  PutLe32(bytes, static_cast<std::uint32_t>(frames));
  PutLe32(bytes + 4, static_cast<std::uint32_t>(width));
  PutLe32(bytes + 8, static_cast<std::uint32_t>(height));
  // The zero pictures: the file is extended, the pictures read as zeros.
  const auto length = static_cast<off_t>(header.FrameOffset(frames));
  // On any failure after creation the new file is closed and removed, so a failed CreateBlock
  // leaves no partial block in the folder.
  if (fd < 0 || !WriteAllAt(fd, bytes, sizeof bytes, 0) || ::ftruncate(fd, length) != 0 || !UseFile(fd, header)) {
    if (fd >= 0) {
      ::close(fd);
      ::unlink(made.c_str());
    }
    ShowObjectMessage(kFileErrorFormat, fd >= 0 ? made : path);
    return false;
  }
  SetSourcePath(made);
  return true;
}

bool CBlockObject::UseFile(int fd, const PblHeader& header) {
  std::lock_guard lock(m_pictureMutex);
  if (!AllocatePicture(header.width, header.height)) return false;
  m_fd = fd;
  m_header = header;
  return true;
}

bool CBlockObject::IsFileOpen() const {
  std::lock_guard lock(m_pictureMutex);
  return m_fd >= 0;
}

bool CBlockObject::WriteFrame(std::int32_t n, std::span<const std::uint8_t> pixels) {
  std::lock_guard lock(m_pictureMutex);
  if (m_fd < 0 || n < 0 || n >= m_header.frames || pixels.size() != m_header.FrameBytes()) return false;
  return WriteAllAt(m_fd, pixels.data(), pixels.size(), m_header.FrameOffset(n));
}

CPictureLease CBlockObject::PictureFor(const CActionNode& node, EPictureRoad) {
  // The volume is taken from the placement even when no file is open or the index lies outside the
  // block.
  SetVolume(node.volume);
  std::unique_lock lock(m_pictureMutex);
  if (m_fd < 0) return {};
  const std::int32_t n = node.frameIndex;
  if (n >= 0 && n < m_header.frames) {
    // A picture cut short (the file shrank since it was opened) keeps the
    // last picture whole.
    m_readBuffer.resize(m_picture.size());
    if (ReadAllAt(m_fd, m_readBuffer.data(), m_readBuffer.size(), m_header.FrameOffset(n))) m_picture.swap(m_readBuffer);
  }
  // The lock moves into the lease rather than being released here, so m_pictureMutex stays held
  // beyond this return.
  return LeasePicture(std::move(lock));
}

void CBlockObject::CloseFile() {
  std::lock_guard lock(m_pictureMutex);
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  m_header = PblHeader();
  // Swapping with an empty vector frees the read buffer's memory, not only its contents.
  std::vector<std::uint8_t>().swap(m_readBuffer);
}

void CBlockObject::Release() {
  CTimelineObject::Release();
  CloseFile();
}

int CBlockObject::ReadRecord(std::FILE* file) {
  if (!CTimelineObject::ReadRecord(file)) return 0;
  Open(SourcePath());
  return 1;
}
