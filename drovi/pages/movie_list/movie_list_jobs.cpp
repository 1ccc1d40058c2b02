/*
 * Runs the page's join and conversion. StartJoin or StartConvert builds a job and calls its
 * Prepare. Run then holds the job, shows the progress window, locks the page and starts the job's
 * thread. The thread sends snapshots through Publisher, which posts each one to the UI thread. The
 * thread also posts its end to OnEnded, which joins the thread, unlocks the page and reports the
 * outcome. Only one job exists at a time: both starts return at once while m_job is set.
 */
#include "drovi/pages/movie_list/movie_list_jobs.h"

#include <utility>
#include <vector>

#include "drovi/app/drovi_app.h"
#include "drovi/editing/convert_job.h"
#include "drovi/editing/join_job.h"
#include "drovi/editing/source_clip.h"
#include "drovi/pages/movie_list/join_notice_dlg.h"
#include "drovi/pages/movie_list/join_progress_dlg.h"
#include "drovi/pages/movie_list/movie_list_dlg.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/ui_thread.h"

CMovieListJobs::CMovieListJobs(CMovieListDlg& page) : m_page(page), m_dialog(new CJoinProgressDlg(&page)) {
  // Cancel only asks the job to stop; the page stays locked until the thread's end reaches
  // OnEnded.
  m_dialog->SetCancelHandler([this] {
    if (m_job) m_job->Cancel();
  });
}

CMovieListJobs::~CMovieListJobs() {
  // The clips the job reads go after this.
  m_job.reset();
}

CJoinProgressDlg* CMovieListJobs::ProgressDialog() const { return m_dialog; }

CJobProgress::PublishCallback CMovieListJobs::Publisher() const {
  // The guarded dialog pointer and the snapshot are captured by value, so a snapshot that arrives
  // after the window is gone is dropped.
  return [dialog = m_dialog](const JobProgressSnapshot& snapshot) {
    PostToUiThread([dialog, snapshot] {
      if (dialog) dialog->ShowProgress(snapshot);
    });
  };
}

void CMovieListJobs::StartJoin() {
  const CMovieListModel& list = m_page.List();
  // An empty list or a job already running ends the join before any dialog is shown.
  if (m_job || list.Count() == 0) return;
  FileDialogRequest request;
  request.save = true;
  request.filter = kSaveFilter;
  request.defaultExtension = "avi";
  request.fileName = "noname";
  if (const CDroviApp* app = CDroviApp::Instance()) request.folder = app->Folders().avidata;
  const std::optional<std::string> path = ShowFileDialog(request);
  if (!path) return;

  std::vector<CSourceClip*> clips;
  // The clips go to the job by pointer, so the list must stay as it is until the job ends.
  for (int i = 0; i < list.Count(); ++i) clips.push_back(&list.Clip(i));
  auto job = std::make_unique<CJoinJob>(std::move(clips), *path, Publisher(), m_codecs);
  if (!job->Prepare()) return ShowRefusal(*job);
  CDroviApp* app = CDroviApp::Instance();
  // The notice shows only when the setting is 1 and the plan found differing rates. Afterwards, a
  // ticked box stores 1 - 1 = 0, and an unticked one keeps 1.
  if (app != nullptr && app->JoinNotice() == 1 && job->Plan().ratesDiffer) {
    CJoinNoticeDlg notice(&m_page);
    notice.exec();
    app->SetJoinNotice(1 - notice.DontShowAgain());
  }
  // The plan is copied before the job is moved into Run.
  const JoinPlan plan = job->Plan();
  Run(std::move(job), plan.width, plan.height, FormatWithPath(CJoinJob::kProgressTitleFormat, *path),
      CJoinJob::kEndText, CJoinJob::kEndTitle);
}

void CMovieListJobs::StartConvert(CSourceClip& clip, const ConvertOptions& options) {
  if (m_job) return;
  auto job = std::make_unique<CConvertJob>(clip, options, Publisher(), m_codecs);
  if (!job->Prepare()) return ShowRefusal(*job);
  Run(std::move(job), options.width, options.height,
      FormatWithPath(CConvertJob::kProgressTitleFormat, options.outputPath), CConvertJob::kEndText,
      CConvertJob::kEndTitle);
}

void CMovieListJobs::ShowRefusal(const CEditingJob& job) {
  if (!job.ReasonShown()) ShowMessageBox(job.ErrorText(), kMessageTitle, MB_OK | MB_ICONEXCLAMATION);
}

void CMovieListJobs::Run(std::unique_ptr<CEditingJob> job, int width, int height, std::string title,
                         std::string endText, std::string endTitle) {
  m_job = std::move(job);
  m_endText = std::move(endText);
  m_endTitle = std::move(endTitle);
  m_dialog->Begin(title, width, height);
  m_page.BeginJob();
  // The job's last word comes from its thread after everything it
  // published, so the window has shown the final counts when OnEnded runs.
  const QPointer<CMovieListJobs> self(this);
  // The QPointer drops the posted end if this object is destroyed first.
  const bool started = m_job->Start([self] {
    PostToUiThread([self] {
      if (self) self->OnEnded();
    });
  });
  // A thread that never started posts no end, so OnEnded runs here to unlock the page and report
  // it.
  if (!started) OnEnded();
}

void CMovieListJobs::OnEnded() {
  if (!m_job) return;
  // Joins the thread before the job is destroyed.
  m_job->Wait();
  const EJobState state = m_job->State();
  const std::string error = m_job->ErrorText();
  m_job.reset();
  m_dialog->hide();
  m_page.EndJob();
  // Done and cancelled both show the end text. Any other state shows the job's error, or a fixed
  // text when that error is empty.
  if (state != EJobState::kDone && state != EJobState::kCancelled) {
    ShowMessageBox(error.empty() ? "작업을 마치지 못했습니다." : error, kMessageTitle, MB_OK | MB_ICONEXCLAMATION);
  } else {
    ShowMessageBox(m_endText, m_endTitle);
  }
}
