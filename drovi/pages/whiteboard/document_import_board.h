#pragma once
// Connects the whiteboard's document imports to the converter: each import
// runs behind the progress window; a failure shows its box and adds nothing;
// success adds every page together, as new last pages, and shows the first.
#include <string>

#include "drovi/whiteboard/document_import_handler.h"
#include "drovi/whiteboard/document_importer.h"

// What an import of kind asks of the converter and the renderer.
SDocumentImportRequest DocumentImportRequestFor(const std::string& path, EDocumentKind kind);

// The handler the board calls (installed at start-up); settings name the
// converter, its time limit and the temporary folder (defaults when empty).
void ImportDocumentIntoBoard(CWhiteboardDlg& board, const std::string& path, EDocumentKind kind,
                             const SDocumentImporterSettings& settings = {});

// Installs ImportDocumentIntoBoard, with settings, as the board's document
// import handler.
void InstallDocumentImport(SDocumentImporterSettings settings = {});
