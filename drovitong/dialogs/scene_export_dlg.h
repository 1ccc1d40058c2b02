#pragma once
// "영상 내보내기": how many scenes to save as pictures ("내보낼 장면수",
// 0 … 1000, 30 at first), the folder (the picture folder at first) and the
// base name (stamped with the local time when the dialog is made). The
// picker sets folder and name from one chosen path.
#include <QDialog>

#include "drovitong/dialogs/scene_export_names.h"

class QLineEdit;
class QSpinBox;

struct SceneExportRequest {
  int scenes = 30;
  SceneExportPlace place;
};

class CSceneExportDlg : public QDialog {
 public:
  static constexpr const char* kTitle = "영상 내보내기";
  static constexpr const char* kFilter = "BMP 파일 (*.bmp)|*.bmp|모든파일 (*.*)|*.*|";
  static constexpr int kDefaultScenes = 30;
  static constexpr int kMaxScenes = 1000;

  // Spin "spin1002" (scenes), edits "edit1008" (folder) and "edit1006"
  // (name), picker "button1042".
  explicit CSceneExportDlg(const std::string& pictureFolder, QWidget* parent = nullptr);
  SceneExportRequest Request() const;

 private:
  void Pick();

  QSpinBox* m_scenes;
  QLineEdit* m_folder;
  QLineEdit* m_name;
};

bool AskSceneExport(SceneExportRequest& request, const std::string& pictureFolder, QWidget* parent);
