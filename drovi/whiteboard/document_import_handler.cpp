/*
 * Keeps the one process-wide handler in a function-local static, made on first use; each set
 * replaces it.
 */
#include "drovi/whiteboard/document_import_handler.h"

#include <utility>

namespace {

DocumentImportHandler& Handler() {
  static DocumentImportHandler handler;
  return handler;
}

}  // namespace

void SetDocumentImportHandler(DocumentImportHandler handler) { Handler() = std::move(handler); }

const DocumentImportHandler& CurrentDocumentImportHandler() { return Handler(); }
