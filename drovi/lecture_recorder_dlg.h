#pragma once
// The lecture recorder page: records the whiteboard with movie, music,
// microphone and camera. Empty until its page is built.
#include <QWidget>

#include <string>

class CMainDlg;
class CWhiteboardDlg;

class CLectureRecorderDlg : public QWidget {
 public:
  using QWidget::QWidget;

  void SetMainDlg(CMainDlg* main) { m_main = main; }
  void SetWhiteboard(CWhiteboardDlg* whiteboard) { m_whiteboard = whiteboard; }

  // True while a lecture is recorded.
  bool IsRecording() const { return false; }
  // Sets up the page for a new lecture (its default output name).
  void PrepareRecording() {}
  // Enables the button that switches between two cameras.
  void EnableCameraSwitch(bool /*enable*/) {}
  void LoadMovie(const std::string& /*path*/) {}
  void SetMusicFile(const std::string& /*path*/) {}

 private:
  CMainDlg* m_main = nullptr;
  CWhiteboardDlg* m_whiteboard = nullptr;
};
