#include "drovi/whiteboard_dlg.h"

#include <optional>

#include "drovi/whiteboard/board_file.h"
#include "platform/file_dialog.h"

bool CWhiteboardDlg::LoadBoard(const std::string& path) { return LoadBoardFile(m_model, path); }

bool CWhiteboardDlg::SaveBoard(const std::string& path) { return SaveBoardFile(m_model, path); }

bool CWhiteboardDlg::OnSaveBoard() {
  FileDialogRequest request;
  request.save = true;
  request.filter = kBoardFileFilter;
  request.defaultExtension = kBoardFileExtension;
  request.fileName = kBoardFileDefaultName;
  request.confirmOverwrite = true;
  const std::optional<std::string> path = ShowFileDialog(request);
  return path && SaveBoard(*path);
}
