/*
 * Repairs an AVI on a worker thread. Start checks that the job is idle and that the output is not
 * the source, records the chunk count the inspector found, and launches Run. Run writes into a
 * fresh temporary file beside the output and renames it over the output only if every repair step
 * succeeded; otherwise it deletes the temporary. Progress compares the chunks copied so far with
 * that recorded count.
 */
#include "drovi/avi_repair_job.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "media/avi_examiner.h"
#include "platform/paths.h"

CAviRepairJob::CAviRepairJob(CAviInspector& inspector, std::string outputPath)
    : m_inspector(inspector), m_outputPath(std::move(outputPath)) {}

CAviRepairJob::~CAviRepairJob() = default;

// Writing over the source is refused before the thread starts. m_inspected is set here, on the
// calling thread, before Run can read it.
bool CAviRepairJob::Start() {
  if (m_thread.State() != EState::kIdle) return false;
  if (paths::IsSameFile(m_outputPath, m_inspector.GetPath())) {
    m_thread.Refuse("복구한 파일은 원본 파일과 다른 이름으로 저장해야 합니다.");
    return false;
  }
  m_inspected = m_inspector.GetVideoCount() + m_inspector.GetAudioCount();
  return m_thread.Start([this](std::stop_token stop) { return Run(stop); });
}

void CAviRepairJob::Cancel() { m_thread.Cancel(); }

void CAviRepairJob::Wait() { m_thread.Wait(); }

std::uint32_t CAviRepairJob::ChunksCopied() const {
  return m_inspector.RepairedVideoChunks() + m_inspector.RepairedAudioChunks();
}

// For example, 42 chunks copied out of 1500 give "000042[001500]".
std::string CAviRepairJob::ProgressText() const {
  char text[64];
  std::snprintf(text, sizeof text, "%06u[%06d]", ChunksCopied(), m_inspected);
  return text;
}

// Names are the folder part plus "." + file name + ".repair-" + process id + "-" + attempt, so the
// file sits in the output's folder. symlink_status makes even a dangling link count as taken. The
// loop tries attempt 0, 1, 2… and returns the first free name.
std::string CAviRepairJob::TemporaryPathFor(const std::string& outputPath) {
  const std::string folder = paths::FolderOf(outputPath);
  const std::string name = paths::FileNameOf(outputPath);
  for (int attempt = 0;; ++attempt) {
    const std::string candidate =
        folder + "." + name + ".repair-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, error))) return candidate;
  }
}

// A cancel shows up as a failed copy. In that case indexing is skipped, but RepairFinish still
// runs to close the files, and the result is kCancelled rather than kFailed.
JobResult CAviRepairJob::Run(std::stop_token stop) {
  const std::string temporary = TemporaryPathFor(m_outputPath);
  const bool begun = m_inspector.RepairBegin(temporary);
  // Every step runs even after a failure, so the files are closed; only a
  // repair whose steps all succeeded is kept.
  const bool copied = begun && m_inspector.RepairCopyChunks(stop);
  const bool indexed = begun && copied && m_inspector.RepairWriteIndex();
  const bool finished = begun && m_inspector.RepairFinish();
  std::error_code error;
  if (begun && copied && indexed && finished) {
    // When the rename fails, the temporary is removed and the message names the intended output
    // path.
    std::filesystem::rename(temporary, m_outputPath, error);
    if (!error) return {EState::kDone, ""};
    std::filesystem::remove(temporary, error);
    return {EState::kFailed, "복구한 파일을 " + m_outputPath + " 이름으로 저장하지 못했습니다."};
  }
  std::filesystem::remove(temporary, error);
  if (stop.stop_requested()) return {EState::kCancelled, ""};
  return {EState::kFailed, m_inspector.ErrorText()};
}
