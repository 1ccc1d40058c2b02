#pragma once
// A long job of the makers (loading many pictures, saving a block, making
// an audio object): its body runs on one joined thread and publishes done
// and total; the UI thread reads them and may ask it to stop. The body
// changes no widget; what it made is applied on the UI thread after Wait.
#include <atomic>
#include <functional>
#include <thread>

#include "drovitong/dialogs/progress_job.h"

class QWidget;

// Shows the progress window over parent until the work has finished; the UI
// keeps being served meanwhile. Closing the window asks the work to stop.
void WaitUnderProgress(IProgressJob& progress, QWidget* parent);

class CMakerJob : public IProgressJob {
 public:
  CMakerJob() = default;
  ~CMakerJob() override { Wait(); }
  CMakerJob(const CMakerJob&) = delete;
  CMakerJob& operator=(const CMakerJob&) = delete;

  void Start(std::function<void(CMakerJob&)> body);
  // Joins the thread.
  void Wait();

  // For the body: publishes progress and tells whether to go on.
  bool Progress(int done, int total);

  int Done() const override { return m_done.load(); }
  int Total() const override { return m_total.load(); }
  bool Finished() const override { return m_finished.load(); }
  void RequestStop() override { m_stop.store(true); }
  bool StopRequested() const { return m_stop.load(); }

 private:
  std::atomic<int> m_done{0};
  std::atomic<int> m_total{0};
  std::atomic<bool> m_finished{false};
  std::atomic<bool> m_stop{false};
  std::jthread m_thread;
};

// Runs the job while the progress window shows it over parent, and joins it.
// False when the user stopped it there.
bool RunMakerJob(CMakerJob& job, std::function<void(CMakerJob&)> body, QWidget* parent);
