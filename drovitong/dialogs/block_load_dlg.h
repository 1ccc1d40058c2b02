#pragma once
// "그림블록 로드하기": the picture block file to add and the rate it plays at
// ("초당 프레임수", 1 … 100: a rate of 0 would divide the frame time by 0).
// The picker opens in the picture folder and remembers the folder chosen.
#include <QDialog>

#include <string>

#include "platform/work_folders.h"

class QLineEdit;
class QSpinBox;

struct BlockLoadRequest {
  std::string path;
  int fps = 25;
};

class CBlockLoadDlg : public QDialog {
 public:
  static constexpr const char* kTitle = "그림블록 로드하기";
  static constexpr const char* kFilter = "Orvanta 그림블록 (*.pbl)|*.pbl|모든파일 (*.*)|*.*|";
  static constexpr int kMinFps = 1;
  static constexpr int kMaxFps = 100;

  // Edit "edit1006" (path), spin "spin1002" (rate), picker "button1054".
  // folders gives the picture folder and keeps the folder picked; it must
  // outlive the dialog.
  CBlockLoadDlg(BlockLoadRequest request, WorkFolders& folders, QWidget* parent = nullptr);
  BlockLoadRequest Request() const;

 private:
  void Pick();

  WorkFolders& m_folders;
  QLineEdit* m_path;
  QSpinBox* m_fps;
};

bool AskBlockLoad(BlockLoadRequest& request, WorkFolders& folders, QWidget* parent);
