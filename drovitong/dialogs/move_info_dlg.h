#pragma once
// "이동 정보 설정": where a movement arrives ("도착 X", "도착 Y", −3000 …
// 3000; filled with where the object stands) and how
// long it lasts, in frames ("프레임", where it opens) or seconds ("초").
// Switching the unit converts the duration with the caller's rate as whole
// numbers (10 frames at 25 a second become 0 s). OK refuses a duration of
// 0: a movement must last at least one frame.
#include <QDialog>

class QRadioButton;
class QSpinBox;

struct MoveInfo {
  int x = 0;
  int y = 0;
  int duration = 0;
  bool seconds = false;  // the duration counts seconds, else frames
};

// The duration in the other unit; a rate of 0 or less leaves it as it is.
int MoveSecondsFromFrames(int frames, int fps);
int MoveFramesFromSeconds(int seconds, int fps);

class CMoveInfoDlg : public QDialog {
 public:
  static constexpr const char* kTitle = "이동 정보 설정";
  static constexpr const char* kZeroDurationText = "이동 시간은 1 프레임 이상이어야 합니다.";
  static constexpr int kPlaceLimit = 3000;
  static constexpr int kMaxDuration = 10000;

  // Spins "spin1002" (X), "spin1003" (Y), "spin1004" (duration); radios
  // "radio1038" (seconds) and "radio1039" (frames). The duration passed in
  // counts frames.
  CMoveInfoDlg(const MoveInfo& info, int fps, QWidget* parent = nullptr);
  MoveInfo Info() const;

  void accept() override;

 private:
  void SwitchUnit(bool seconds);

  int m_fps;
  bool m_seconds = false;
  QSpinBox* m_x;
  QSpinBox* m_y;
  QSpinBox* m_duration;
  QRadioButton* m_secondsRadio;
  QRadioButton* m_framesRadio;
};

bool AskMoveInfo(MoveInfo& info, int fps, QWidget* parent);
