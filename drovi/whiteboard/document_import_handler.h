#pragma once
// The road from the whiteboard's open command to the document converter. The
// converter registers itself once at start-up; the board forwards Word, Excel,
// PowerPoint and Hangul files to it. Without one, the board says in a box that
// it cannot read documents and changes nothing.
#include <functional>
#include <string>

class CWhiteboardDlg;

enum class EDocumentKind { Word, Excel, PowerPoint, Hwp };

using DocumentImportHandler = std::function<void(CWhiteboardDlg&, const std::string& path, EDocumentKind)>;

// Process-wide; set at start-up (an empty handler removes it).
void SetDocumentImportHandler(DocumentImportHandler handler);
const DocumentImportHandler& CurrentDocumentImportHandler();
