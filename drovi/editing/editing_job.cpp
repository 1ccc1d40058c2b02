/*
 * Holds the steps the derived jobs share. Prepare checks the clips, opens the writer and records
 * any refusal in the thread. The worker body ends by closing the output with a result. Start runs
 * the derived Run only after MarkPrepared, and Finish relies on m_writer, which OpenWriter set.
 * Refuse always returns false, so a Prepare step can return its result directly.
 */
#include "drovi/editing/editing_job.h"

#include <cstdio>
#include <filesystem>
#include <utility>

#include "drovi/editing/source_clip.h"
#include "media/avi_writer.h"
#include "platform/paths.h"

CEditingJob::CEditingJob(std::string outputPath, CJobProgress::PublishCallback publish, const AviCodecSet& codecs)
    : m_progress(std::move(publish)), m_outputPath(std::move(outputPath)), m_codecs(codecs) {}

CEditingJob::~CEditingJob() { StopThread(); }

void CEditingJob::StopThread() {
  // Cancel comes before Wait, so a running body sees the stop request and the join does not wait
  // for the whole job.
  m_thread.Cancel();
  m_thread.Wait();
}

bool CEditingJob::Start(CJobThread::EndedCallback ended) {
  if (!m_prepared) return false;
  // The body captures this, which is why destruction stops and joins the thread first.
  return m_thread.Start([this](std::stop_token stop) { return Run(stop); }, std::move(ended));
}

bool CEditingJob::Refuse(std::string reason) {
  m_thread.Refuse(std::move(reason));
  return false;
}

std::string CEditingJob::ClipReason(const char* text, const CSourceClip& clip) {
  return std::string(text) + "\n" + clip.Path();
}

std::string FormatWithPath(const char* format, const std::string& path) {
  std::string text = format;
  // Only the first "%s" is replaced; a format without one comes back unchanged.
  const size_t at = text.find("%s");
  return at == std::string::npos ? text : text.replace(at, 2, path);
}

std::string CEditingJob::FileMessage(const CSourceClip& clip) {
  return FormatWithPath(kFileMessageFormat, clip.Path());
}

bool CEditingJob::CheckClips(std::span<CSourceClip* const> clips) {
  // Before anything opens: the output must not replace a movie it reads.
  for (const CSourceClip* clip : clips) {
    if (paths::IsSameFile(m_outputPath, clip->Path())) return Refuse(kOutputIsClipText);
  }
  // The loop stops at the first clip that fails, leaving later clips unprepared. The error_code
  // overload makes a stat error count as a missing file instead of throwing.
  for (CSourceClip* clip : clips) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(clip->Path(), error)) return Refuse(ClipReason(kClipMissingText, *clip));
    if (!clip->PrepareRead()) return Refuse(ClipReason(kClipUnreadableText, *clip));
  }
  return true;
}

bool CEditingJob::OpenWriter(int width, int height, uint32_t microSecPerFrame, uint32_t rate) {
  // The writer takes 24-bit RGB frames at the output size.
  m_writer = std::make_unique<CAviWriter>(Rgb24Format(width, height), microSecPerFrame, rate, m_codecs);
  if (m_writer->OpenFile(m_outputPath, EAviOutput::kWholeJob)) return true;
  // Without XviD, without AC-3 or at a size XviD cannot take, the writer has
  // shown its own message.
  m_reasonShown = !m_writer->HasVideoCompressor() || !m_writer->HasAudioEncoder();
  // The text is copied before reset destroys the writer that holds it.
  std::string reason = m_writer->ErrorText();
  m_writer.reset();
  return Refuse(reason.empty() ? std::string("동영상 파일을 만들 수 없습니다.") : reason);
}

JobResult CEditingJob::Finish(std::string failure, const std::stop_token& stop) {
  // A failed job keeps no output: an earlier file of the name stays.
  if (!failure.empty()) m_writer->AbandonFile();
  // Both calls run whatever the other returns, so the file is closed even when the index write
  // fails.
  const bool indexed = m_writer->WriteIndex();
  const bool closed = m_writer->Close();
  m_progress.Flush();
  // A failure passed in outranks a write failure, which outranks a cancel.
  if (!failure.empty()) return {EJobState::kFailed, std::move(failure)};
  if (!indexed || !closed) return {EJobState::kFailed, WriteFailure("")};
  if (stop.stop_requested()) return {EJobState::kCancelled, ""};
  return {EJobState::kDone, ""};
}

std::string CEditingJob::WriteFailure(const char* what) const {
  std::string reason = what;
  const std::string& writer = m_writer->ErrorText();
  // what comes first and the writer's reason follows on a new line; an empty what gives the
  // writer's reason alone.
  if (!writer.empty()) reason += reason.empty() ? writer : "\n" + writer;
  if (reason.empty()) reason = "동영상 파일을 쓰지 못했습니다.";
  return reason;
}
