/*
 * Runs a maker body on its own thread. Progress and the stop flag are atomics read by the progress
 * window, and the thread is joined once the window closes.
 */
#include "drovitong/makers/maker_job.h"

#include "drovitong/dialogs/progress_wnd.h"

void CMakerJob::Start(std::function<void(CMakerJob&)> body) {
  // Joins any earlier run before the counters are reset, so a previous thread never sees the new
  // run's values.
  Wait();
  m_done = 0;
  m_total = 0;
  m_finished = false;
  m_stop = false;
  m_thread = std::jthread([this, body = std::move(body)] {
    body(*this);
    // Finished is set after the body returns, also when it returned early because of a stop.
    m_finished.store(true);
  });
}

void CMakerJob::Wait() {
  if (m_thread.joinable()) m_thread.join();
}

bool CMakerJob::Progress(int done, int total) {
  m_done.store(done);
  m_total.store(total);
  return !m_stop.load();
}

void WaitUnderProgress(IProgressJob& progress, QWidget* parent) {
  CProgressWnd window(progress, parent);
  window.exec();
}

bool RunMakerJob(CMakerJob& job, std::function<void(CMakerJob&)> body, QWidget* parent) {
  job.Start(std::move(body));
  WaitUnderProgress(job, parent);
  job.Wait();
  // The result reflects only a stop request, not whether the body succeeded.
  return !job.StopRequested();
}
