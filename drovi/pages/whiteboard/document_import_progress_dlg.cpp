/*
 * Runs a CDocumentImporter while a nested QEventLoop keeps the UI thread serving events behind a
 * modal progress dialog. A 100 ms timer copies the importer's progress into the dialog and passes
 * on a cancel. The completion callback stores the outcome in a shared hand-over and posts a quit
 * to the loop. After the loop ends the importer is joined, so the outcome is final when it is
 * read; an import that never called back is returned as cancelled.
 */
#include "drovi/pages/whiteboard/document_import_progress_dlg.h"

#include <QEventLoop>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <mutex>

#include "platform/ui_thread.h"

namespace {

constexpr int kRefreshMs = 100;

}  // namespace

std::string DocumentImportProgressText(EImportPhase phase, int pagesDone, int pageCount) {
  if (phase == EImportPhase::kConverting) return "문서를 변환하고 있습니다…";
  char text[96];
  // snprintf cuts the text to fit the 96-byte buffer.
  std::snprintf(text, sizeof text, "페이지를 만들고 있습니다 (%d / %d)", pagesDone, pageCount);
  return text;
}

SDocumentImportOutcome RunDocumentImportWithProgress(QWidget* parent,
                                                     const SDocumentImportRequest& request,
                                                     const SDocumentImporterSettings& settings) {
  // A range of 0 to 0 shows a busy indicator until the rendering phase supplies a page count.
  QProgressDialog dialog(QString::fromStdString(DocumentImportProgressText(EImportPhase::kConverting, 0, 0)),
                         QString::fromUtf8("취소"), 0, 0, parent);
  dialog.setWindowModality(Qt::ApplicationModal);
  // Without auto close and auto reset, reaching the maximum neither hides nor resets the dialog;
  // it is hidden explicitly at the end.
  dialog.setAutoClose(false);
  dialog.setAutoReset(false);
  dialog.setMinimumDuration(0);

  // What the worker hands over lives as long as the last function that holds
  // it: a quit mid-import returns from here while its post is still queued.
  struct SHandOver {
    std::mutex mutex;
    SDocumentImportOutcome outcome;
    bool ended = false;
    QPointer<QEventLoop> loop;  // UI thread only
  };
  const auto handOver = std::make_shared<SHandOver>();
  QEventLoop loop;
  handOver->loop = &loop;
  CDocumentImporter importer(settings);
  QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&importer] { importer.Cancel(); });

  QTimer refresh;
  QObject::connect(&refresh, &QTimer::timeout, &dialog, [&] {
    if (dialog.wasCanceled()) importer.Cancel();
    const SImportProgress& progress = importer.Progress();
    const EImportPhase phase = progress.phase;
    const int done = progress.pagesDone;
    const int count = progress.pageCount;
    if (phase == EImportPhase::kRendering && dialog.maximum() != count) dialog.setRange(0, count);
    if (phase == EImportPhase::kRendering) dialog.setValue(done);
    dialog.setLabelText(QString::fromStdString(DocumentImportProgressText(phase, done, count)));
  });
  refresh.start(kRefreshMs);

  // The worker keeps the outcome; the UI thread's loop is told to end.
  importer.Start(request, [handOver](SDocumentImportOutcome result) {
    {
      std::lock_guard lock(handOver->mutex);
      handOver->outcome = std::move(result);
      handOver->ended = true;
    }
    PostToUiThread([handOver] {
      if (handOver->loop) handOver->loop->quit();
    });
  });
  dialog.show();
  // An import that has already ended skips the nested loop.
  bool ended = false;
  {
    std::lock_guard lock(handOver->mutex);
    ended = handOver->ended;
  }
  if (!ended) loop.exec();
  // The loop also ends when the program quits: the import is cancelled then.
  {
    std::lock_guard lock(handOver->mutex);
    ended = handOver->ended;
  }
  if (!ended) importer.Cancel();
  importer.Join();
  // Clearing the pointer turns a quit that is still queued into a no-op once this function has
  // returned.
  handOver->loop = nullptr;
  refresh.stop();
  dialog.hide();
  std::lock_guard lock(handOver->mutex);
  // Example: the program quits mid-import, so the loop ends and Cancel and Join run. If the
  // callback never stored a result, the status becomes kCancelled.
  if (!handOver->ended) handOver->outcome.status = EImportStatus::kCancelled;
  return std::move(handOver->outcome);
}
