#pragma once
// Asks for frames a second when a movie states no frame period. The caller
// uses FramePeriodUs() whichever button closed it: OK reads the edit (see
// frame_rate_text.h), Cancel leaves 25 frames a second.
#include <QDialog>

class QLineEdit;

inline constexpr const char* kFrameRateTitle = "초당 프레임 설정";
inline constexpr const char* kFrameRateText =
    "동영상 정보 안에 초당 프레임수가 설정되어 있지 않습니다. 초당 프레임수를 설정하세요. 취소를 클릭하면 "
    "25프레임으로 설정됩니다.";
inline constexpr const char* kFrameRateLabel = "초당프레임";
inline constexpr const char* kFrameRateNote =
    "설정된 프레임으로 동영상 변환이 되지않으면 강의 제작 하기에서 동영상을 불러 변환 시키세요.";

class CFrameRateDlg : public QDialog {
 public:
  // Object names: edit "edit1197", buttons "ok" and "cancel".
  explicit CFrameRateDlg(QWidget* parent = nullptr);

  int FramesPerSecond() const { return m_framesPerSecond; }
  int FramePeriodUs() const { return m_periodUs; }

  void accept() override;
  void reject() override;

 private:
  QLineEdit* m_edit;
  int m_framesPerSecond;
  int m_periodUs;
};
