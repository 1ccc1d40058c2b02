/*
 * Hands functions to the application object's thread through queued Qt invocations; the blocking
 * form waits until the function has run.
 */
#include "platform/ui_thread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include "platform/queued_hand_over.h"

bool PostToUiThread(std::function<void()> fn) {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) return false;
  return QMetaObject::invokeMethod(
      app,
      [fn = std::move(fn), handOver = CQueuedHandOver()] {
        handOver.Arrived();
        fn();
      },
      Qt::QueuedConnection);
}

bool RunOnUiThreadAndWait(const std::function<void()>& fn) {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) return false;
  // A blocking queued call from the application object's own thread would wait on itself, so fn
  // runs directly.
  if (IsUiThread()) {
    fn();
    return true;
  }
  // fn is captured by reference, which holds because this thread blocks until the lambda has run.
  const bool ran = QMetaObject::invokeMethod(
      app,
      [&fn, handOver = CQueuedHandOver()] {
        handOver.Arrived();
        fn();
        CQueuedHandOver::HandBack(&fn);
      },
      Qt::BlockingQueuedConnection);
  CQueuedHandOver::TakeBack(&fn);
  return ran;
}

bool IsUiThread() {
  QCoreApplication* app = QCoreApplication::instance();
  return app != nullptr && QThread::currentThread() == app->thread();
}
