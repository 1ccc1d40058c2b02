/*
 * Drives one QVO making. Start opens the playback graph with the sink, creates a new stamped file
 * and runs the graph unpaced. The sink calls WriteBlock for each converted block. A finisher
 * thread waits on m_ended, which the end-of-stream callback or a failed write sets, while Stop
 * ends the wait early. The finisher then stops the graph, closes the file and posts the result.
 * Fail posts a failed result when Start cannot go on.
 */
#include "drovitong/timeline/qvo_maker.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "drovitong/timeline/stamped_file.h"
#include "media/pcm_block.h"
#include "platform/message_box.h"
#include "platform/paths.h"
#include "platform/user_messages.h"

namespace {

// Retries after EINTR and carries on after a short write; a zero result or any other error fails.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

CQvoMaker::CQvoMaker() = default;

CQvoMaker::~CQvoMaker() { Stop(); }

bool CQvoMaker::Start(const std::string& sourcePath, const std::string& audioFolder, QObject* receiver) {
  // exchange makes every later Start fail, even after a first one that failed.
  if (m_started.exchange(true)) return false;
  m_receiver = receiver;
  m_graph = std::make_unique<CPlaybackGraph>();
  if (!m_graph->Open(sourcePath) || m_graph->ConnectAudioSink(&m_sink) != S_OK) {
    Fail("재생할 수 없는 파일입니다: " + sourcePath);
    return false;
  }
  // The duration is brought to milliseconds and divided by the block length, truncating, so a
  // trailing partial block is not counted.
  m_blockCount = static_cast<int>(m_graph->Duration() / kUnitsPerMs / kPcmBlockMs);
  std::string made;
  // made receives the path of the file actually created.
  m_fd = CreateNewFile(StampedFileName(audioFolder, kFileTag, kExtension, LocalTimeNow()), made);
  if (m_fd < 0) {
    Fail(std::string("파일을 만들 수 없습니다: ") + std::strerror(errno));
    return false;
  }
  {
    std::lock_guard lock(m_textMutex);
    m_outputPath = made;
  }
  // The writer is set before Run, so the first block already reaches the file.
  m_sink.SetWriter(this);
  m_graph->SetPaced(false);
  m_graph->SetEndOfStreamCallback([this] { m_ended.Set(); });
  m_graph->Run();
  // The finisher starts only after every step succeeded; a failed Start posts through Fail with no
  // thread.
  m_finisher = std::jthread([this](std::stop_token stop) { Finish(stop); });
  return true;
}

void CQvoMaker::Stop() {
  if (m_finisher.joinable()) {
    m_finisher.request_stop();
    m_finisher.join();
  }
}

std::string CQvoMaker::OutputPath() const {
  std::lock_guard lock(m_textMutex);
  return m_outputPath;
}

std::string CQvoMaker::ErrorText() const {
  std::lock_guard lock(m_textMutex);
  return m_error;
}

void CQvoMaker::WriteBlock(const std::uint8_t* block, std::uint32_t size) {
  // Only whole blocks go into a QVO; after a failed write nothing more does.
  if (size != kPcmBlockBytes || m_writeFailed.load()) return;
  if (!WriteAll(m_fd, block, size)) {
    // errno is saved at once, before ftruncate and strerror run.
    const int error = errno;
    // Cut back to the whole blocks already written.
    if (::ftruncate(m_fd, static_cast<off_t>(m_blocksDone.load()) * kPcmBlockBytes) != 0) {
      // The file keeps a partial block, which readers never play.
    }
    {
      std::lock_guard lock(m_textMutex);
      m_error = std::string("파일을 쓸 수 없습니다: ") + std::strerror(error != 0 ? error : EIO);
    }
    // m_writeFailed is set before m_ended, so Finish sees the failure when it wakes and reports
    // kFailed.
    m_writeFailed = true;
    m_ended.Set();
    return;
  }
  ++m_blocksDone;
}

void CQvoMaker::Finish(std::stop_token stop) {
  // ended tells an end of stream from a stop request; a write failure overrides both.
  const bool ended = m_ended.Wait(stop);
  m_graph->Stop();
  // The writer is cleared only after the graph stopped, so no block arrives after the file is
  // closed.
  m_sink.SetWriter(nullptr);
  ::close(m_fd);
  m_fd = -1;
  m_result = m_writeFailed.load() ? EQvoResult::kFailed : ended ? EQvoResult::kFinished : EQvoResult::kStopped;
  Notify();
}

void CQvoMaker::Fail(std::string text) {
  {
    std::lock_guard lock(m_textMutex);
    m_error = std::move(text);
  }
  // The graph is dropped and no finisher exists, so Stop then has nothing to join.
  m_graph.reset();
  m_result = EQvoResult::kFailed;
  Notify();
}

void CQvoMaker::Notify() {
  if (m_receiver != nullptr)
    PostUserMessage(m_receiver, kMsgAudioMakerFinishing, static_cast<std::intptr_t>(m_result.load()),
                    m_blocksDone.load());
}

std::string RenameMadeQvo(const std::string& path, const std::string& chosen) {
  // The path is returned unchanged when no name was chosen or the chosen name is the same file.
  if (chosen.empty() || chosen == path || paths::IsSameFile(path, chosen)) return path;
  if (std::rename(path.c_str(), chosen.c_str()) != 0) {
    ShowMessageBox(kRenameFailedText);
    return path;
  }
  return chosen;
}
