#pragma once
// The movie-recording page (410 × 520): plays a movie, or shows the webcam,
// and records it through the movie composer with music, microphone, captions
// and a chosen picture size into an AVI in the AVI folder. The composed
// picture appears in the recording window. Started by the timeline editor
// with the hand-over word, it loads the handed-over movie, records it without
// the user, writes the result file and closes the main window.
//
// Everything here runs on the UI thread except OnCamFrame (the camera's
// thread). The composer's workers tell the page only through queued user
// messages; the page reads the composer's counters on its timer and paints
// them itself.
#include <QImage>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "drovi/pages/recording_page_chrome.h"
#include "drovi/recording/movie_composer_events.h"
#include "drovi/recording/movie_record_meter.h"
#include "drovi/recording/movie_record_outcome.h"
#include "drovi/recording/movie_record_session.h"
#include "drovi/recording/movie_record_stall.h"
#include "drovi/recording/movie_record_status.h"

class CBalloonTip;
class IDroviWindow;
class CRecordDlg;
class CSeekBar;
class CSkinHoverButton;
class CSkinSlider;
class QComboBox;

class CMovieRecordDlg : public QWidget {
 public:
  static constexpr int kWidth = 410;
  static constexpr int kHeight = 520;
  static constexpr int kBackgroundId = 146;
  static constexpr int kHandOverTimer = 99;
  static constexpr int kTickTimer = 1;
  static constexpr int kStopTimer = 2;
  static constexpr int kRecordTickMs = 300;
  static constexpr int kPlayTickMs = 500;
  static constexpr std::int64_t kCameraRecordingMs = 3600000;
  static constexpr std::uint32_t kCameraFramePeriodUs = 50000;
  static constexpr std::uint32_t kDefaultFramePeriodUs = 40000;
  static constexpr int kFullLevel = 16;

  explicit CMovieRecordDlg(QWidget* parent = nullptr);
  ~CMovieRecordDlg() override;

  void SetMainWindow(IDroviWindow* main) { m_main = main; }
  void SetRecordDlg(CRecordDlg* record) { m_record = record; }

  // True while a recording runs or its stop is pending (drops and quitting
  // wait for it).
  bool IsRecording() const { return m_recording || m_stopPending; }
  // Opens a movie for recording (a dropped file, the movie list, the
  // hand-over): the player paused at 0 on its first frame, the composer made
  // for its size. False, with the reason shown, when it cannot be played.
  bool LoadMovie(const std::string& path);
  // Music for the loaded movie (a dropped MP3 or WAV); nothing without one.
  void SetMusicFile(const std::string& path);
  // One bottom-up 24-bit camera picture, on the camera's thread.
  void OnCamFrame(const uint8_t* data, size_t length, int width, int height);
  // The make-movie page switched to recording: places the recording window
  // and loads the movie.
  void PrepareFromMakeMoviePage(const std::string& path);
  // Hand-over mode: timer 99 loads and records the handed-over movie.
  void BeginHandOver();
  // Takes the recording apart (the main window calls it before the
  // microphone and the cameras go); the page then calls the main window no more.
  void ReleaseRecording();

  // Commands by control identifier, as the buttons send them.
  void OnCommand(int id);
  void OnOutputSizeSelected(int index);
  void OnPlacementSelected(int index);
  void OnTimer(int id);
  bool IsTimerActive(int id) const;

  // State.
  CMovieComposer* Composer() const { return m_session.Composer(); }
  CMoviePlayer* Player() const { return m_session.Player(); }
  CAudioPlaybackGraph* Music() const { return m_session.Music(); }
  const CMovieRecordSession& Session() const { return m_session; }
  const std::string& MoviePath() const { return m_moviePath; }
  const std::string& OutputPath() const { return m_outputPath; }
  void SetOutputPath(const std::string& path);
  const std::string& MusicName() const { return m_musicName; }
  bool IsCameraMode() const { return m_cameraMode; }
  bool IsHandOver() const { return m_handOver; }
  bool FillFlag() const { return m_fill; }
  bool EchoOn() const { return m_echo; }
  int OutputWidth() const { return m_outputWidth; }
  int OutputHeight() const { return m_outputHeight; }
  int MovieLevel() const { return m_movieLevel; }
  std::int64_t StartPosition() const { return m_startPosition; }
  const CRecordingStallCheck& StallCheck() const { return m_stall; }
  // The last recording's counts, read when it stopped.
  const RecordingSummary& LastSummary() const { return m_lastSummary; }
  // A control by its identifier (buttons, combos, sliders), or null.
  QWidget* Control(int id) const;
  CSeekBar* SeekBar() const { return m_seekBar; }
  CBalloonTip* Balloon() const { return m_hover->Balloon(); }
  const QString& HelpText() const { return m_hover->Text(); }
  // The status panel's counters: the running recording's, the finished one's
  // while its box is shown, then zero until the next starts.
  const MovieStatusCounters& Counters() const { return m_counters; }
  int LastHoverId() const { return m_hover->LastId(); }
  // Whether a skinned button is usable (not in its disabled state).
  bool IsButtonEnabled(int id) const;

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void CreateControls();
  void EnableButton(int id, bool enable);
  void ShowControl(int id, bool show);
  void ShowTransport(bool show);
  void ShowSliders(bool show);
  void SelectCombo(int id, int index);
  void EnableCombo(int id, bool enable);

  // Commands.
  void OnOpenMovie();
  void OnMusic();
  void OnBackgroundPicture();
  void OnOutputFile();
  void OnRepair();
  void OnPlay();
  void OnPause();
  void OnStopPlaying();
  void OnSeekBy(std::int64_t deltaMs);
  void OnEndHere();
  void OnSection();
  void OnCameraOn();
  void OnSwapCameras();
  void OnEcho();
  void OnMusicOff();
  void OnLeave();
  void OnEditTab();
  void OnHelp();

  // Opens the movie; on failure the reason goes to *reason when given, else
  // into a box.
  bool OpenMovie(const std::string& path, bool askFrameRate, std::string* reason);
  bool OpenMusic(const std::string& path);
  void ApplyOutputSize(int width, int height, bool fill);
  void StartRecording();
  void StopRecording();
  void FinishHandOver(ERecordingOutcome outcome, const std::string& reasonText);
  void CloseMainWindow();

  // Timer ticks.
  void RecordingTick();
  void PlayingTick();
  void OnSlider(int id, int level);
  void OnSeekBarMessage(std::int64_t ms);
  void OnMusicFinished();
  void OnWriterFinished();

  std::string AviFolder() const;
  std::string SoftwareFolder() const;
  void NewDefaultOutputName();
  // Camera mode off: its composer torn down (the microphone unrouted) and
  // the buttons only it enables disabled. Nothing when it is off.
  void LeaveCameraMode();
  // The recording window and the main window side by side where they fit,
  // else the recording window away from 녹화시작 and 녹화중지.
  void PlaceWindows(int gap);

  IDroviWindow* m_main = nullptr;
  CRecordDlg* m_record = nullptr;
  CMovieComposerMessagePoster m_poster{this};
  CMovieRecordSession m_session;

  std::string m_moviePath;
  std::string m_outputPath;
  std::string m_musicName;
  int m_outputWidth = 640;
  int m_outputHeight = 480;
  int m_sourceWidth = 0;
  int m_sourceHeight = 0;
  int m_movieLevel = kFullLevel;
  std::int64_t m_startPosition = 0;
  CRecordingStallCheck m_stall;
  RecordingSummary m_lastSummary;
  bool m_recording = false;
  bool m_stopPending = false;  // the writer finished; timer 2 stops
  bool m_cameraMode = false;
  bool m_fill = false;
  bool m_echo = false;
  bool m_musicOn = false;
  bool m_handOver = false;
  int m_sizeSelection = 1;
  std::atomic<std::int64_t> m_cameraStartMs{0};

  // Painted state: the help strip, the counters and the meters.
  MovieStatusCounters m_counters;
  std::array<QImage, 3> m_meters;

  std::map<int, CSkinHoverButton*> m_buttons;
  std::map<int, QComboBox*> m_combos;
  std::map<int, CSkinSlider*> m_sliders;
  CSeekBar* m_seekBar = nullptr;
  std::unique_ptr<CPageHoverHelp> m_hover;
  QImage m_background;
  QTimer m_handOverTimer;
  QTimer m_tickTimer;
  QTimer m_stopTimer;
};
