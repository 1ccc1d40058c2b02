#include "drovitong/makers/maker_job.h"

#include <QEventLoop>
#include <QPointer>
#include <QWidget>
#include <QTimer>

void CMakerJob::Start(std::function<void(CMakerJob&)> body) {
  Wait();
  m_done = 0;
  m_total = 0;
  m_finished = false;
  m_stop = false;
  m_thread = std::jthread([this, body = std::move(body)] {
    body(*this);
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

namespace {

std::function<void(IMakerProgress&)>& ProgressObserver() {
  static std::function<void(IMakerProgress&)> observer;
  return observer;
}

}  // namespace

void SetMakerProgressObserverForTesting(std::function<void(IMakerProgress&)> observer) {
  ProgressObserver() = std::move(observer);
}

void WaitUnderProgress(IMakerProgress& progress, QWidget* parent) {
  // The owner takes no input meanwhile, as under a modal window.
  const QPointer<QWidget> owner(parent);
  const bool wasEnabled = owner != nullptr && owner->isEnabled();
  if (owner != nullptr) owner->setEnabled(false);
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (progress.Finished()) {
      loop.quit();
      return;
    }
    if (ProgressObserver()) ProgressObserver()(progress);
  });
  poll.start(20);
  if (!progress.Finished()) loop.exec();
  if (owner != nullptr) owner->setEnabled(wasEnabled);
}

bool RunMakerJob(CMakerJob& job, std::function<void(CMakerJob&)> body, QWidget* parent) {
  job.Start(std::move(body));
  WaitUnderProgress(job, parent);
  job.Wait();
  return !job.StopRequested();
}
