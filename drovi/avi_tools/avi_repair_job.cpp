/*
 * Wraps the inspector's repair steps in a CJobThread. Start checks that the job is idle and that
 * the output is not the source, records the inspected chunk count and launches Run on the worker.
 * Cancel, Wait and the progress getters are called from the UI thread meanwhile.
 */
#include "drovi/avi_tools/avi_repair_job.h"

#include <cstdio>

#include "media/avi_examiner.h"
#include "platform/paths.h"

CAviRepairJob::CAviRepairJob(CAviInspector& inspector, std::string outputPath)
    : m_inspector(inspector), m_outputPath(std::move(outputPath)) {}

CAviRepairJob::~CAviRepairJob() = default;

bool CAviRepairJob::Start() {
  if (m_thread.State() != EState::kIdle) return false;
  if (paths::IsSameFile(m_outputPath, m_inspector.GetPath())) {
    m_thread.Refuse("복구한 파일은 원본 파일과 다른 이름으로 저장해야 합니다.");
    return false;
  }
  // Counted before the worker starts, so the total is there from the first poll, e.g.
  // "000042[001200]" for 42 of 1200.
  m_inspected = m_inspector.GetVideoCount() + m_inspector.GetAudioCount();
  return m_thread.Start([this](std::stop_token stop) { return Run(stop); });
}

void CAviRepairJob::Cancel() { m_thread.Cancel(); }

void CAviRepairJob::Wait() { m_thread.Wait(); }

std::uint32_t CAviRepairJob::ChunksCopied() const {
  return m_inspector.RepairedVideoChunks() + m_inspector.RepairedAudioChunks();
}

std::string CAviRepairJob::ProgressText() const {
  char text[64];
  std::snprintf(text, sizeof text, "%06u[%06d]", ChunksCopied(), m_inspected);
  return text;
}

JobResult CAviRepairJob::Run(std::stop_token stop) {
  // The repair is written beside the chosen name and takes it only when
  // every step succeeded.
  const bool begun = m_inspector.RepairBegin(m_outputPath);
  // Every step runs even after a failure, so the files are closed.
  const bool copied = begun && m_inspector.RepairCopyChunks(stop);
  const bool indexed = begun && copied && m_inspector.RepairWriteIndex();
  const bool finished = begun && m_inspector.RepairFinish();
  if (begun && copied && indexed && finished) return {EState::kDone, ""};
  // A failure after a stop request is reported as a cancel, not as a failure.
  if (stop.stop_requested()) return {EState::kCancelled, ""};
  return {EState::kFailed, m_inspector.ErrorText()};
}
