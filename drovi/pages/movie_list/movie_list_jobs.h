#pragma once
// The join (1076) and the conversion (1075) of the movie list page on the
// UI thread: the questions asked before a job (the save dialog, the join
// notice), the checks and the writer opened by the job's Prepare, the
// progress window while the job's thread runs, and the end: the thread
// joined, the page unlocked, the end message or the reason of a failure.
//
// The page stays locked (IsJobRunning) from the job's start until its thread
// has ended and been joined; a cancel only asks the job to end. Destroying
// this object cancels and joins a running job, so the page destroys it
// before its clips.
#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>
#include <string>

#include "drovi/editing/convert_plan.h"
#include "drovi/editing/job_progress.h"
#include "media/avi_codecs.h"

class CEditingJob;
class CJoinProgressDlg;
class CMovieListDlg;
class CSourceClip;

class CMovieListJobs : public QObject {
 public:
  static constexpr const char* kSaveFilter = "AVI file (*.avi)|*.avi|";

  explicit CMovieListJobs(CMovieListDlg& page);
  ~CMovieListJobs() override;

  // Asks where to write the joined list, prepares the join and runs it.
  void StartJoin();
  // Converts the clip with the options of the cut / resize dialog.
  void StartConvert(CSourceClip& clip, const ConvertOptions& options);

  // The encoders the jobs write with (the installed XviD and AC-3 unless
  // replaced).
  void SetCodecs(const AviCodecSet& codecs) { m_codecs = codecs; }

  // The running job (null between jobs) and the progress window.
  CEditingJob* Job() const { return m_job.get(); }
  CJoinProgressDlg* ProgressDialog() const;

 private:
  // Where the job's snapshots go: to the progress window, on the UI thread.
  CJobProgress::PublishCallback Publisher() const;
  void Run(std::unique_ptr<CEditingJob> job, int width, int height, std::string title, std::string endText,
           std::string endTitle);
  void OnEnded();
  // A prepared job that failed: its reason, unless the writer showed it.
  static void ShowRefusal(const CEditingJob& job);

  CMovieListDlg& m_page;
  QPointer<CJoinProgressDlg> m_dialog;
  std::unique_ptr<CEditingJob> m_job;
  std::string m_endText;
  std::string m_endTitle;
  AviCodecSet m_codecs = InstalledAviCodecs();
};
