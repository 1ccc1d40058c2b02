#pragma once
// Runs one document import behind an application-modal progress window
// ("문서를 변환하고 있습니다…", then the pages made, with "취소") and returns
// when the import has ended. The UI thread keeps running its event loop
// meanwhile, so the board and the lecture page go on painting.
#include "drovi/whiteboard/document_importer.h"

class QWidget;

SDocumentImportOutcome RunDocumentImportWithProgress(QWidget* parent,
                                                     const SDocumentImportRequest& request,
                                                     const SDocumentImporterSettings& settings = {});

// The window's text for the import's state.
std::string DocumentImportProgressText(EImportPhase phase, int pagesDone, int pageCount);
