/*
 * Maps a path's extension to what the open button does with the file, and computes the camera
 * overlay's size and its rectangle on a three-by-three grid over the board.
 */
#include "drovi/pages/whiteboard/whiteboard_placement.h"

#include <algorithm>
#include <cctype>

EBoardOpenKind BoardOpenKindOfPath(const std::string& path) {
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  // A dot before the last slash belongs to a directory name, so "a.b/c" is unknown, as is a path
  // with no dot; a trailing dot leaves an empty extension that matches no entry.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return EBoardOpenKind::kUnknown;
  std::string extension = path.substr(dot + 1);
  // Upper-casing lets "x.jpg" match "JPG"; the unsigned char parameter keeps toupper away from
  // negative values. "JPEG" is not in the table and stays unknown.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  struct Entry {
    const char* extension;
    EBoardOpenKind kind;
  };
  static constexpr Entry kEntries[] = {
      {"GIF", EBoardOpenKind::kPicture},    {"JPG", EBoardOpenKind::kPicture},
      {"BMP", EBoardOpenKind::kPicture},    {"DOC", EBoardOpenKind::kWord},
      {"DOCX", EBoardOpenKind::kWord},      {"XLS", EBoardOpenKind::kExcel},
      {"XLSX", EBoardOpenKind::kExcel},     {"PPT", EBoardOpenKind::kPowerPoint},
      {"PPTX", EBoardOpenKind::kPowerPoint}, {"HWP", EBoardOpenKind::kHwp},
      {"QMR", EBoardOpenKind::kBoard},
  };
  // The first equal entry wins; no entry repeats an extension.
  for (const Entry& entry : kEntries)
    if (extension == entry.extension) return entry.kind;
  return EBoardOpenKind::kUnknown;
}

QSize CameraOverlaySize(int sizeCode) {
  switch (sizeCode) {
    case 0: return {160, 120};
    case 2: return {640, 480};
    default: return {320, 240};
  }
}

QRect CameraOverlayPlacement(int boardTop, QSize board, QSize overlay, int positionCode) {
  // Example: board 640 × 480, overlay 320 × 240, code 5 gives column 2, row 1, so left = 320 and
  // top = boardTop + 120. An overlay larger than the board makes the free space negative.
  const int code = positionCode >= 0 && positionCode <= 8 ? positionCode : 0;
  const int column = code % 3;
  const int row = code / 3;
  const int freeWidth = board.width() - overlay.width();
  const int freeHeight = board.height() - overlay.height();
  const int left = column == 0 ? 0 : column == 1 ? freeWidth / 2 : freeWidth;
  const int top = boardTop + (row == 0 ? 0 : row == 1 ? freeHeight / 2 : freeHeight);
  return QRect(QPoint(left, top), overlay);
}
