#pragma once
// "사운드 전환 완료": shows the path of the sound file just made; "이름바꾸기"
// asks a new name and renames the file, showing the path it has afterwards
// (the old one when the rename failed, after the failure's message).
#include <QDialog>

#include <string>

class QLineEdit;

class CSoundMadeDlg : public QDialog {
 public:
  static constexpr const char* kTitle = "사운드 전환 완료";
  static constexpr const char* kFilter = "QVO 파일 (*.qvo)|*.qvo|모든파일 (*.*)|*.*|";

  // Edit "edit1006" (read-only), button "button1057", button "ok".
  explicit CSoundMadeDlg(const std::string& path, QWidget* parent = nullptr);
  std::string Path() const { return m_path; }

 private:
  void Rename();

  std::string m_path;
  QLineEdit* m_edit;
};
