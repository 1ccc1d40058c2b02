#pragma once
// The real document import installed on the whiteboard for a test, with its
// temporary folder in the test's own folder, and what the board's pages hold.
#include <QImage>
#include <QSize>

#include <string>

#include "drovi/pages/whiteboard/document_import_board.h"
#include "drovi/whiteboard/picture_shape.h"
#include "drovi/pages/whiteboard/whiteboard_dlg.h"

// While it lives, the board's imports run through the real converter with
// tempFolder as the suite's temporary folder; no handler afterwards.
class CInstalledDocumentImport {
 public:
  explicit CInstalledDocumentImport(const std::string& tempFolder) {
    InstallDocumentImport({"soffice", kImportTimeLimit, tempFolder});
  }
  ~CInstalledDocumentImport() { SetDocumentImportHandler(nullptr); }
  CInstalledDocumentImport(const CInstalledDocumentImport&) = delete;
  CInstalledDocumentImport& operator=(const CInstalledDocumentImport&) = delete;
};

// The size of the page's picture when the page holds exactly one picture at
// (0, 0); an empty size otherwise.
inline QSize OnlyPictureOnPage(CWhiteboardDlg& board, int page) {
  const auto lock = board.Model().Lock();
  const CShapeList& shapes = board.Model().Page(page);
  if (shapes.Count() != 1) return {};
  const auto* picture = dynamic_cast<const CPictureShape*>(shapes.Shapes().front().get());
  if (picture == nullptr || picture->Image().BitCount() != 24) return {};
  if (picture->Rect().left != 0 || picture->Rect().top != 0) return {};
  return {picture->Image().Width(), picture->Image().Height()};
}

// Pixels the page's text or lines left on the white.
inline int InkPixels(const QImage& picture) {
  int ink = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) ink += qGray(picture.pixel(x, y)) < 160;
  return ink;
}
