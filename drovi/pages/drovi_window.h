#pragma once
// What a page asks of Drovi's main window, which owns the pages and the
// devices they share: the microphone and the two webcams, the switches
// between the three modes, the sound-synchronisation values recordings start
// with, the hand-over to the movie-recording page, the request to quit and
// the window itself for placing the record window beside it. The pages see
// the window only through this; the window (drovi/app/main_dlg.h) implements
// it. Everything here runs on the UI thread.
#include <string>

class CMicCapture;
class QWidget;

class IDroviWindow {
 public:
  // The devices.
  virtual int CameraCount() const = 0;
  // The open microphone, or null when there is none.
  virtual CMicCapture* Microphone() const = 0;
  // Why no camera runs, in a Korean box titled "카메라연결".
  virtual void ShowCameraReason() const = 0;
  virtual void SetCameras320() = 0;
  // Reopens the cameras at 640 × 480 with no frames routed anywhere; true
  // when a camera runs.
  virtual bool SetCameras640() = 0;
  virtual void SwapCameras() = 0;
  virtual void SetCamPreviewSize(int index) = 0;

  // The modes.
  virtual void ShowRecordMode() = 0;
  virtual void ShowWhiteboardMode() = 0;
  virtual void ShowEditMode() = 0;
  // The movie-recording page, shown, loads the movie at path.
  virtual void RecordMovie(const std::string& path) = 0;
  // The movie-recording page, shown, records the make-movie page's choice.
  virtual void PrepareMovieRecording(const std::string& path) = 0;
  // The guarded quit of the close box.
  virtual void RequestQuit() = 0;

  // The sound-synchronisation values: the movie composer's frame-drop step
  // and the factor the lecture engine starts with.
  virtual double MovieFrameDropStep() const = 0;
  virtual double LectureEngineFactor() const = 0;
  virtual void SetSyncValues(double movieFrameDropStep, double lectureEngineFactor) = 0;

  // The main window on screen.
  virtual QWidget* Frame() = 0;

 protected:
  ~IDroviWindow() = default;
};
