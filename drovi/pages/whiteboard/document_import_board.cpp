/*
 * Maps each document kind to a converter request, runs the import behind the progress dialog and
 * appends the resulting pages to the board. A failed import shows its message. Any status other
 * than failed or done returns without adding anything or showing a message. InstallDocumentImport
 * captures the settings in the handler that CWhiteboardDlg::Import calls.
 */
#include "drovi/pages/whiteboard/document_import_board.h"

#include "drovi/pages/whiteboard/document_import_progress_dlg.h"
#include "drovi/pages/whiteboard/whiteboard_dlg.h"
#include "platform/message_box.h"

#include <utility>

SDocumentImportRequest DocumentImportRequestFor(const std::string& path, EDocumentKind kind) {
  switch (kind) {
    case EDocumentKind::Word:
      return {path, EPageFit::kDocumentWidth, false, false};
    case EDocumentKind::Excel:
      return {path, EPageFit::kDocumentWidth, true, false};
    case EDocumentKind::PowerPoint:
      return {path, EPageFit::kSlide, false, false};
    case EDocumentKind::Hwp:
      return {path, EPageFit::kDpi96, false, true};
  }
  // This is reached only for an EDocumentKind value outside the four cases; the request's other
  // fields keep their defaults.
  return {path};
}

void ImportDocumentIntoBoard(CWhiteboardDlg& board, const std::string& path, EDocumentKind kind,
                             const SDocumentImporterSettings& settings) {
  const SDocumentImportOutcome outcome =
      RunDocumentImportWithProgress(&board, DocumentImportRequestFor(path, kind), settings);
  if (outcome.status == EImportStatus::kFailed) {
    ShowMessageBox(outcome.message, kMessageTitle, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (outcome.status != EImportStatus::kDone) return;
  // before, taken prior to adding, is the index the first added page will have.
  const int before = board.PageCount();
  {
    // All pages in one hold of the lock: a recorded frame sees none or all.
    const auto lock = board.Model().Lock();
    for (const QImage& page : outcome.pages) board.AddPicturePage(page);
  }
  board.SelectPage(before);
}

void InstallDocumentImport(SDocumentImporterSettings settings) {
  SetDocumentImportHandler([settings = std::move(settings)](CWhiteboardDlg& board, const std::string& path,
                                                           EDocumentKind kind) {
    ImportDocumentIntoBoard(board, path, kind, settings);
  });
}
