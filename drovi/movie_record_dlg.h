#pragma once
// The movie-recording page: plays a movie and records it with music,
// microphone, camera and captions. Empty until its page is built.
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <string>

class CMainDlg;
class CRecordDlg;

class CMovieRecordDlg : public QWidget {
 public:
  using QWidget::QWidget;

  void SetMainDlg(CMainDlg* main) { m_main = main; }
  void SetRecordDlg(CRecordDlg* record) { m_record = record; }

  // True while a recording runs (drops and quitting wait for it).
  bool IsRecording() const { return false; }
  void LoadMovie(const std::string& /*path*/) {}
  void SetMusicFile(const std::string& /*path*/) {}
  // One bottom-up 24-bit camera picture, on the camera's thread.
  void OnCamFrame(const uint8_t* /*data*/, size_t /*length*/, int /*width*/, int /*height*/) {}

 private:
  CMainDlg* m_main = nullptr;
  CRecordDlg* m_record = nullptr;
};
