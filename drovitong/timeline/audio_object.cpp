/*
 * Streams a headerless PCM file in whole blocks under m_soundMutex. Open sets the block count and
 * the object's length from the file size, and NextSoundBlock reads the block at m_nextBlock and
 * advances it. ResetSound and SeekSound move that cursor, and CloseFile resets the descriptor, the
 * count and the cursor.
 */
#include "drovitong/timeline/audio_object.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "drovitong/timeline/object_message.h"
#include "media/pcm_block.h"
#include "platform/positional_io.h"
#include "platform/regular_file_read.h"

CAudioObject::CAudioObject() : CTimelineObject(kTimelineAudio) {}

CAudioObject::~CAudioObject() { CAudioObject::Release(); }

bool CAudioObject::Open(const std::string& path) {
  CloseFile();
  SetSourcePath(path);
  const int fd = OpenRegularFile(path);
  struct stat info {};
  if (fd < 0 || ::fstat(fd, &info) != 0) {
    if (fd >= 0) ::close(fd);
    ShowObjectMessage(kOpenErrorFormat, path);
    return false;
  }
  // Integer division drops a partial trailing block: a 120000-byte file gives 2 blocks.
  const auto blocks = static_cast<std::int64_t>(info.st_size) / kPcmBlockBytes;
  std::lock_guard lock(m_soundMutex);
  m_fd = fd;
  m_blockCount = static_cast<int>(std::min<std::int64_t>(blocks, INT32_MAX));
  m_nextBlock = 0;
  SetLength(m_blockCount);
  return true;
}

bool CAudioObject::IsFileOpen() const {
  std::lock_guard lock(m_soundMutex);
  return m_fd >= 0;
}

int CAudioObject::NextBlockIndex() {
  std::lock_guard lock(m_soundMutex);
  return m_nextBlock;
}

bool CAudioObject::NextSoundBlock(std::int16_t* block) {
  std::lock_guard lock(m_soundMutex);
  if (m_fd < 0 || m_nextBlock >= m_blockCount) return false;
  const off_t offset = static_cast<off_t>(m_nextBlock) * kPcmBlockBytes;
  // A file cut short since it was opened ends the sound there.
  if (!ReadAllAt(m_fd, block, kPcmBlockBytes, offset)) {
    m_nextBlock = m_blockCount;
    return false;
  }
  ++m_nextBlock;
  FinishSoundBlock(block);
  return true;
}

void CAudioObject::ResetSound() {
  std::lock_guard lock(m_soundMutex);
  m_nextBlock = 0;
}

void CAudioObject::SeekSound(int time) {
  std::lock_guard lock(m_soundMutex);
  // With start 8 and time 10 the next block is 2; a time before the start gives block 0, and one
  // past the end gives the block count, which plays nothing.
  m_nextBlock = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{time} - Start(), 0, m_blockCount));
}

void CAudioObject::CloseFile() {
  std::lock_guard lock(m_soundMutex);
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  m_blockCount = 0;
  m_nextBlock = 0;
}

void CAudioObject::Release() {
  CTimelineObject::Release();
  CloseFile();
}

int CAudioObject::ReadRecord(std::FILE* file) {
  if (!CTimelineObject::ReadRecord(file)) return 0;
  // The record's path is reopened, and the record counts as read even when that open fails.
  Open(SourcePath());
  return 1;
}
