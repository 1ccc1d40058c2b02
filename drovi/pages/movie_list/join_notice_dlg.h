#pragma once
// Shown before a join whose clips differ in frames per sound block: their
// sound and picture may drift apart in the joined movie. The check box asks
// not to show the notice again; the page stores 1 minus it as the
// join-notice setting.
#include <QDialog>

class QCheckBox;

inline constexpr const char* kJoinNoticeTitle = "묶어 내기 알림";
inline constexpr const char* kJoinNoticeTexts[] = {
    "묶어 내고자 하는 동영상 파일의 초당 샘플수가 틀립니다. 이럴 경우 음성과 영상의 동기가 맞지 않을 수 있습니다.",
    "음성 동기를 맞추기 위해서는 Orvanta 통을 이용하시면 됩니다.",
    "음성 동기 없이 단순 묶음 작업을 한 후 오디오를 결합 하고자 할경우 큰 문제는 없습니다.",
};
inline constexpr const char* kJoinNoticeCheckText = "다음부터 이 메시지 표시 하지 않음";

class CJoinNoticeDlg : public QDialog {
 public:
  // Check box "1028", initially clear; "확인" (object name "ok").
  explicit CJoinNoticeDlg(QWidget* parent = nullptr);

  // The check box as it stood when the dialog was closed with OK; 0 when it
  // was closed otherwise.
  int DontShowAgain() const { return m_dontShowAgain; }

  void accept() override;

 private:
  QCheckBox* m_check = nullptr;
  int m_dontShowAgain = 0;
};
