#pragma once
// Shown by the movie-recording page when a recording ended without a single
// frame: explains that the movie's pictures could not be taken through the
// filter and points to the lecture maker instead.
#include <QDialog>

inline constexpr const char* kConvertErrorTitle = "동영상 변환 에러";
inline constexpr const char* kConvertErrorText =
    "영상 프레임이 0입니다. 만약 데이터가 들어오지 못했다면, 해당 동영상은 영상을 필터로 얻어오지 못하는 "
    "것입니다. 이때는 강의 제작하기에서 동영상을 불러서 변환을 하셔야 합니다.";

class CConvertErrorDlg : public QDialog {
 public:
  // "확인" (object name "ok") closes it.
  explicit CConvertErrorDlg(QWidget* parent = nullptr);
};
