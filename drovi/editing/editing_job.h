#pragma once
// What the join and the conversion share: the output file and its writer,
// the progress a page shows, the checks made on the UI thread before
// anything is written, and the worker thread with its cancel.
//
// Calling order, on the UI thread: construct, Prepare (the derived job's),
// Start; Cancel at any time; once the ended callback has come (on the
// worker), Wait joins the thread. The clips must not change from Prepare
// until the job has ended. Destroying a job cancels and joins it.
//
// A failure is never reported as success: a writer that cannot open, a write
// that fails, or a clip that cannot be read any more ends the job in
// kFailed with the Korean reason; nothing written is kept and an earlier
// file of the output's name stays as it was (the movie is written beside it
// and renamed only when complete). A cancel ends it in kCancelled with a
// closed, playable file.
#include <cstdint>
#include <memory>
#include <span>
#include <stop_token>
#include <string>

#include "drovi/editing/job_progress.h"
#include "drovi/editing/job_thread.h"
#include "media/avi_codecs.h"
#include "platform/video_format.h"

class CAviWriter;
class CSourceClip;

// format with its "%s" replaced by path (the jobs' titles and messages).
std::string FormatWithPath(const char* format, const std::string& path);

class CEditingJob {
 public:
  static constexpr const char* kOutputIsClipText = "원본 영화 파일에는 쓸 수 없습니다. 다른 이름을 고르세요.";
  static constexpr const char* kClipMissingText = "영화 파일을 찾을 수 없습니다.";
  static constexpr const char* kClipUnreadableText = "영화 파일을 읽을 수 없습니다.";
  static constexpr const char* kFileMessageFormat = "파일:%s";

  virtual ~CEditingJob();
  CEditingJob(const CEditingJob&) = delete;
  CEditingJob& operator=(const CEditingJob&) = delete;

  // Runs the job on its thread once Prepare succeeded; ended is called on
  // that thread when the job has ended (the page posts it to the UI thread).
  bool Start(CJobThread::EndedCallback ended = {});
  // Asks the job to stop after the chunk it is writing; the file is closed.
  void Cancel() { m_thread.Cancel(); }
  void Wait() { m_thread.Wait(); }

  EJobState State() const { return m_thread.State(); }
  bool IsFinished() const { return m_thread.IsFinished(); }
  // The reason of a failure (Prepare's or the worker's), in Korean.
  std::string ErrorText() const { return m_thread.ErrorText(); }
  // The writer showed the reason itself (no XviD, no AC-3): the caller does
  // not show it again.
  bool ReasonShown() const { return m_reasonShown; }

  CJobProgress& Progress() { return m_progress; }
  const std::string& OutputPath() const { return m_outputPath; }
  // The writer once Prepare opened it.
  const CAviWriter* Writer() const { return m_writer.get(); }

 protected:
  CEditingJob(std::string outputPath, CJobProgress::PublishCallback publish, const AviCodecSet& codecs);

  // Prepare's steps. Each false leaves the job failed with the reason.
  // The output is none of the clips' files, each clip's file is still there
  // and every clip is prepared for reading.
  bool CheckClips(std::span<CSourceClip* const> clips);
  bool OpenWriter(int width, int height, uint32_t microSecPerFrame, uint32_t rate);
  bool Refuse(std::string reason);
  void MarkPrepared() { m_prepared = true; }

  // The worker's body; derived jobs end it with Finish.
  virtual JobResult Run(std::stop_token stop) = 0;
  // Writes the index and closes the file; the result the body returns:
  // failed with the first reason, cancelled, or done.
  JobResult Finish(std::string failure, const std::stop_token& stop);
  // The reason of a write that failed: what, and the writer's own reason.
  std::string WriteFailure(const char* what) const;
  static std::string ClipReason(const char* text, const CSourceClip& clip);
  // "파일:%s" with the clip's path.
  static std::string FileMessage(const CSourceClip& clip);
  // Derived destructors call this first, so the body never outlives them.
  void StopThread();

  std::unique_ptr<CAviWriter> m_writer;
  CJobProgress m_progress;

 private:
  const std::string m_outputPath;
  const AviCodecSet m_codecs;
  bool m_reasonShown = false;
  bool m_prepared = false;
  CJobThread m_thread;
};
