#pragma once
// Rebuilds an inspected, damaged AVI file into a new file on a worker thread,
// with progress and a cancel. The rebuilt movie is written to a temporary
// file beside the chosen name and renamed over it only when every step
// succeeded; a cancel or a failure removes the temporary file, so the source
// and any file already under the chosen name stay byte for byte as they were.
#include <cstdint>
#include <stop_token>
#include <string>

#include "drovi/editing/job_thread.h"

class CAviInspector;

class CAviRepairJob {
 public:
  using EState = EJobState;

  // The inspector has inspected the source; the job uses it alone from Start
  // until the job has ended.
  CAviRepairJob(CAviInspector& inspector, std::string outputPath);
  // Cancels a running repair and waits for its thread.
  ~CAviRepairJob();
  CAviRepairJob(const CAviRepairJob&) = delete;
  CAviRepairJob& operator=(const CAviRepairJob&) = delete;

  // Starts the worker. Refused, with nothing written, when the output is the
  // source under any name or the job ran already.
  bool Start();
  // Asks the copy to stop between two chunks; the state becomes kCancelled.
  void Cancel();
  // Waits for the worker to end.
  void Wait();

  EState State() const { return m_thread.State(); }
  bool IsCancelRequested() const { return m_thread.IsCancelRequested(); }
  bool IsFinished() const { return m_thread.IsFinished(); }
  // Chunks copied so far out of the chunks the inspection counted.
  std::uint32_t ChunksCopied() const;
  int ChunksInspected() const { return m_inspected; }
  // "%06u[%06d]": copied, inspected.
  std::string ProgressText() const;
  // The reason of a failure, in Korean (empty otherwise).
  std::string ErrorText() const { return m_thread.ErrorText(); }
  const std::string& OutputPath() const { return m_outputPath; }

 private:
  JobResult Run(std::stop_token stop);

  CAviInspector& m_inspector;
  const std::string m_outputPath;
  int m_inspected = 0;
  CJobThread m_thread;  // last: joined before the members above go
};
