#pragma once
// The About box of DroviTong (command 57664).
#include <QDialog>

class CAboutDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kTitle = "DroviTong 정보";
  static constexpr const char* kVersionText = "DroviTong 버전 1.0";
  static constexpr const char* kCopyrightText = "Copyright (C) Orvanta";

  explicit CAboutDlg(QWidget* parent = nullptr);
};
