#pragma once
// "음성동기": the two sound-synchronisation values of the recordings, the
// movie-making frame drop step and the lecture factor. The caller gives the
// current values and takes them back after OK.
#include <QDialog>

class QDoubleSpinBox;

inline constexpr const char* kAudioSyncTitle = "음성동기";
inline constexpr const char* kMovieSyncHelp =
    "상기 값이 적어지면 영상 프레임이 늘어 납니다. 음성이 늦게 출력 될경우 값을 적게 하고 음성이 빠르게 출력 될경우 "
    "값을 크게 합니다. 증가 크기는 0.00001 정도로 하세요.";
inline constexpr const char* kLectureSyncHelp =
    "상기 값이 적어지면 영상 프레임이 늘어 납니다. 음성이 늦게 출력 될경우 값을 적게 하고 음성이 빠르게 출력 될경우 "
    "값을 크게 합니다. 증가 크기는 0.0001 정도로 하세요.";

class CAudioSyncDlg : public QDialog {
 public:
  // Object names: "movie1185", "lecture1186", "ok", "cancel".
  CAudioSyncDlg(double movieStep, double lectureFactor, QWidget* parent = nullptr);

  double MovieStep() const { return m_movieStep; }
  double LectureFactor() const { return m_lectureFactor; }

  void accept() override;

 private:
  double m_movieStep;
  double m_lectureFactor;
  QDoubleSpinBox* m_movie;
  QDoubleSpinBox* m_lecture;
};
