/*
 * Calls RunDocumentImportWithProgress on the test thread, which shows a modal QProgressDialog and
 * keeps processing events until the import ends. Timers started before the call fire during it and
 * act on whichever visible dialog they find among the top-level widgets. The tests check three
 * things: a real conversion ends with three pages and no dialog left on screen; clicking the
 * dialog's button cancels a converter script that only sleeps; and an application quit during the
 * import cancels it too. DocumentImportProgressText is checked for both phases.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <sys/stat.h>

#include "drovi/pages/whiteboard/document_import_progress_dlg.h"
#include "tests/drovi/whiteboard/document_import_fixtures.h"
#include "tests/support/temp_dir.h"

namespace {

// Returns the first visible progress dialog among the top-level windows, or null when none is
// shown.
QProgressDialog* ShownProgressDialog() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* dialog = qobject_cast<QProgressDialog*>(widget); dialog && dialog->isVisible())
      return dialog;
  return nullptr;
}

TEST(DocumentImportProgressThreads, ShowsTheWindowUntilTheImportEnds) {
  const std::string docx = DocumentFixture("three.docx");
  ASSERT_FALSE(docx.empty());
  CTempDir temp;
  bool sawWindow = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (QProgressDialog* dialog = ShownProgressDialog()) {
      sawWindow = true;
      EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
    }
  });
  // Polling every 20 ms while the import runs, so a dialog shown even briefly is seen.
  watch.start(20);
  const SDocumentImportOutcome outcome = RunDocumentImportWithProgress(
      nullptr, {docx, EPageFit::kDocumentWidth, false, false}, {"soffice", kImportTimeLimit, temp.Path()});
  EXPECT_EQ(outcome.status, EImportStatus::kDone) << outcome.message;
  EXPECT_EQ(outcome.pages.size(), 3u);
  EXPECT_TRUE(sawWindow);
  // Once the call has returned, no progress dialog may still be visible.
  EXPECT_EQ(ShownProgressDialog(), nullptr);
}

TEST(DocumentImportProgressThreads, CancelEndsTheImportWithNoPages) {
  CTempDir folder;
  CTempDir temp;
  const std::string script = folder.File("hanging-converter");
  // The script execs sleep 300, so the converter never finishes on its own and only the cancel can
  // end the call. chmod makes the script executable.
  WriteFileBytes(script, "#!/bin/sh\nexec sleep 300\n");
  ::chmod(script.c_str(), 0700);
  WriteFileBytes(folder.File("a.docx"), "PK");
  QTimer press;
  QObject::connect(&press, &QTimer::timeout, [&] {
    if (QProgressDialog* dialog = ShownProgressDialog()) {
      // The label must be the converting-phase text, the same string DocumentImportProgressText
      // gives for kConverting below.
      EXPECT_EQ(dialog->labelText(), QString::fromUtf8("문서를 변환하고 있습니다…"));
      // The first QPushButton child found is clicked. The timer repeats every 200 ms for as long
      // as a dialog stays visible.
      if (auto* button = dialog->findChild<QPushButton*>()) button->click();
    }
  });
  press.start(200);
  const SDocumentImportOutcome outcome = RunDocumentImportWithProgress(
      nullptr, {folder.File("a.docx"), EPageFit::kDocumentWidth, false, false},
      {script, kImportTimeLimit, temp.Path()});
  EXPECT_EQ(outcome.status, EImportStatus::kCancelled);
  EXPECT_TRUE(outcome.pages.empty());
}

// The program quitting mid-import ends the window's loop: the import is
// cancelled and the function returns; the worker's queued hand-over, run
// later, touches nothing of the finished call.
TEST(DocumentImportProgressThreads, AQuitMidImportCancelsTheImport) {
  CTempDir folder;
  CTempDir temp;
  const std::string script = folder.File("slow-converter");
  WriteFileBytes(script, "#!/bin/sh\nexec sleep 20\n");
  ::chmod(script.c_str(), 0700);
  WriteFileBytes(folder.File("a.docx"), "PK");
  bool quitSent = false;
  QTimer quit;
  QObject::connect(&quit, &QTimer::timeout, [&] {
    if (!quitSent && ShownProgressDialog() != nullptr) {
      quitSent = true;
      // exit ends the event loop the import is running in. The flag ensures it is sent only once.
      QCoreApplication::exit(0);
    }
  });
  quit.start(100);
  const SDocumentImportOutcome outcome = RunDocumentImportWithProgress(
      nullptr, {folder.File("a.docx"), EPageFit::kDocumentWidth, false, false},
      {script, kImportTimeLimit, temp.Path()});
  // The timer is stopped here so it cannot fire again during the exec below.
  quit.stop();
  EXPECT_TRUE(quitSent);
  EXPECT_EQ(outcome.status, EImportStatus::kCancelled);
  EXPECT_TRUE(outcome.pages.empty());
  EXPECT_EQ(ShownProgressDialog(), nullptr);
  // The application runs again (a quit holds every later loop) and takes the
  // queued hand-over.
  QTimer::singleShot(50, [] { QCoreApplication::exit(0); });
  // exec returns once the 50 ms single shot calls exit. Meanwhile the import's queued hand-over
  // runs after the call that started it has already returned.
  QCoreApplication::exec();
}

TEST(DocumentImportProgressText, CountsThePagesMade) {
  EXPECT_EQ(DocumentImportProgressText(EImportPhase::kConverting, 0, 0), "문서를 변환하고 있습니다…");
  // The rendering phase appends "(made / total)", so 2 and 5 give "(2 / 5)".
  EXPECT_EQ(DocumentImportProgressText(EImportPhase::kRendering, 2, 5), "페이지를 만들고 있습니다 (2 / 5)");
}

}  // namespace
