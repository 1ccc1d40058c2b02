#pragma once
// Shown when a movie the suite did not make is added to the movie list: the
// list only joins the suite's own movies, so the movie goes to the
// movie-recording page to be recorded anew. The check box asks not to show
// the notice again; the page stores 1 minus it as the load-notice setting.
#include <QDialog>

class QCheckBox;

inline constexpr const char* kLoadNoticeTitle = "동영상 로드에 대한 안내문";
inline constexpr const char* kLoadNoticeTexts[] = {
    "영화 편집하기에서는 영화만들기, 강의 제작하기 에서 만든 컷 들을 엮는 작업을 합니다.",
    "본 동영상은 Orvanta로 편집된 동영상이 아닙니다.",
    "영화 만들기에서 해당 동영상을 구간 편집 하거나 또는 영상 전체를 다시 녹화하여 새로운 파일로 만드셔서 사용 해야 "
    "합니다.",
    "영화만들기 항목으로 이동 합니다.",
};
inline constexpr const char* kLoadNoticeCheckText = "본 메시지를 다시 표시 하지 않음";

class CLoadNoticeDlg : public QDialog {
 public:
  // Check box "1028", initially clear; "확인" (object name "ok").
  explicit CLoadNoticeDlg(QWidget* parent = nullptr);

  // The check box as it stood when the dialog was closed with OK; 0 when it
  // was closed otherwise.
  int DontShowAgain() const { return m_dontShowAgain; }

  void accept() override;

 private:
  QCheckBox* m_check = nullptr;
  int m_dontShowAgain = 0;
};
