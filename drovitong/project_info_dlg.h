#pragma once
// The project information dialog ("제작 영상 정보") a new project asks
// through: stage width and height (1–1024; the document file refuses 0),
// the length in seconds (0–5000; the settings keep quarter seconds), 25 or
// 30 frames a second, and the output movie with two pickers: one for the
// file, one that keeps the file's name and moves it to another folder.
#include <QDialog>

#include "drovitong/document/tong_project.h"

class QComboBox;
class QLineEdit;
class QSpinBox;

class CProjectInfoDlg : public QDialog {
 public:
  static constexpr const char* kTitle = "제작 영상 정보";
  static constexpr int kMaxSide = 1024;
  static constexpr int kMaxSeconds = 5000;

  // Object names: spins "spin1002" (width), "spin1003" (height), "spin1005"
  // (seconds), combo "combo1031", edit "edit1006", buttons "button1007"
  // (file) and "button1008" (folder), "ok" and "cancel".
  explicit CProjectInfoDlg(const TongProjectSettings& settings, QWidget* parent = nullptr);

  // The settings shown, with what the user changed (fps follows the choice).
  TongProjectSettings Settings() const;

 private:
  void PickFile();
  void PickFolder();

  TongProjectSettings m_settings;
  QSpinBox* m_width;
  QSpinBox* m_height;
  QSpinBox* m_seconds;
  QComboBox* m_rate;
  QLineEdit* m_output;
};

// Shows the dialog over parent; on OK the settings take its values.
bool AskProjectSettings(TongProjectSettings& settings, QWidget* parent);
