#pragma once
// "화면크기 설정": asks for a recording's picture size. The two spin boxes run
// from 0 to 1024; OK reads both back, rounded down to even sizes (the movie
// writer takes only even ones, media/recording_size.h).
#include <QDialog>

class QSpinBox;

inline constexpr const char* kScreenSizeTitle = "화면크기 설정";
inline constexpr int kScreenSizeMax = 1024;

class CScreenSizeDlg : public QDialog {
 public:
  // Object names: width "edit1158", height "edit1159", buttons "ok" and "cancel".
  CScreenSizeDlg(int width, int height, QWidget* parent = nullptr);

  int Width() const { return m_width; }
  int Height() const { return m_height; }

  void accept() override;

 private:
  int m_width;
  int m_height;
  QSpinBox* m_widthSpin;
  QSpinBox* m_heightSpin;
};
