#pragma once
// CConvertMovieDlg "동영상 변환 하기": offers to have Drovi convert a movie
// the suite did not make. "변환함" (button1059) starts the hand-over
// (convert_movie_handover.h) and a 500 ms timer that polls it; "종료" (ok)
// is disabled while Drovi works, "취소" (cancel) stays and, after a Yes to
// its question, terminates Drovi. Drovi's answer ends the dialog with
// Accepted and Done(); a failed conversion shows its message and ends it
// with Rejected; a start that fails shows its message and stays.
#include <QDialog>
#include <QTimer>

#include "drovitong/dialogs/convert_movie_handover.h"

class QPushButton;

class CConvertMovieDlg : public QDialog {
 public:
  static constexpr const char* kTitle = "동영상 변환 하기";
  static constexpr int kPollMs = 500;

  CConvertMovieDlg(const std::string& sourcePath, HandOverSetup setup, QWidget* parent = nullptr);
  ~CConvertMovieDlg() override;

  // True once Drovi answered with a movie; ResultPath names it.
  bool Done() const { return m_handOver.State() == EHandOverState::kDone; }
  const std::string& ResultPath() const { return m_handOver.ResultPath(); }
  bool Waiting() const { return m_handOver.State() == EHandOverState::kWaiting; }
  const CConvertHandOver& HandOver() const { return m_handOver; }

  // Neither ends the dialog while Drovi works; reject asks first.
  void accept() override;
  void reject() override;

 private:
  void StartConversion();
  void Poll();

  CConvertHandOver m_handOver;
  QPushButton* m_convert = nullptr;
  QPushButton* m_ok = nullptr;
  QPushButton* m_cancel = nullptr;
  QTimer m_timer;
};
