/*
 * Runs a document import on the importer's worker while an application-modal progress dialog shows
 * its phase and page count, and blocks the caller in a local event loop until the outcome arrives.
 * A 100 ms timer polls the importer's progress. The outcome is posted to the UI thread, stored
 * there, and ends the loop, after which the worker is joined.
 */
#include "drovi/document_import_progress_dlg.h"

#include <QEventLoop>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>

#include <cstdio>
#include <memory>

#include "platform/ui_thread.h"

namespace {

constexpr int kRefreshMs = 100;

}  // namespace

std::string DocumentImportProgressText(EImportPhase phase, int pagesDone, int pageCount) {
  if (phase == EImportPhase::kConverting) return "문서를 변환하고 있습니다…";
  char text[96];
  std::snprintf(text, sizeof text, "페이지를 만들고 있습니다 (%d / %d)", pagesDone, pageCount);
  return text;
}

SDocumentImportOutcome RunDocumentImportWithProgress(QWidget* parent,
                                                     const SDocumentImportRequest& request,
                                                     const SDocumentImporterSettings& settings) {
  // A range of 0 to 0 shows a busy indicator while converting; the refresh switches to a page
  // range once rendering begins.
  QProgressDialog dialog(QString::fromStdString(DocumentImportProgressText(EImportPhase::kConverting, 0, 0)),
                         QString::fromUtf8("취소"), 0, 0, parent);
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.setAutoClose(false);
  dialog.setAutoReset(false);
  dialog.setMinimumDuration(0);

  QEventLoop loop;
  SDocumentImportOutcome outcome;
  bool ended = false;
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

  // The worker hands its outcome over on the UI thread, where the loop ends.
  QPointer<QEventLoop> loopAlive(&loop);
  importer.Start(request, [&outcome, &ended, loopAlive](SDocumentImportOutcome result) {
    // The outcome is held by a shared pointer so the posted call carries it without copying the
    // outcome itself.
    auto handed = std::make_shared<SDocumentImportOutcome>(std::move(result));
    PostToUiThread([&outcome, &ended, loopAlive, handed] {
      outcome = std::move(*handed);
      ended = true;
      if (loopAlive) loopAlive->quit();
    });
  });
  dialog.show();
  // ended may already be set if the outcome was handled while the dialog was shown; exec would
  // then never be quit.
  if (!ended) loop.exec();
  // The join comes after the loop, so the worker has ended before the importer and the locals its
  // callback refers to go out of scope.
  importer.Join();
  refresh.stop();
  dialog.hide();
  return outcome;
}
