#pragma once
// The lecture recorder page (410 × 520), shown beside the whiteboard in
// whiteboard mode: chooses the output file, the background music, a movie to
// play on the board and the camera, sets the levels, starts and stops the
// lecture engine, and shows a status panel with the engine's counters, three
// level meters and the movie's progress.
//
// Everything here runs on the UI thread. The engine's and the player's
// threads never call the page: the movie's frames come through
// CLectureMovieFeed's queued hand-over, and timer 50 reads the engine's
// copies and counters into painted state.
#include <QImage>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "drovi/pages/recording_page_chrome.h"
#include "drovi/recording/lecture_status_text.h"

class CBalloonTip;
class CLectureBoardLink;
class CLectureMovieFeed;
class CLectureRecorder;
class IDroviWindow;
class CSkinHoverButton;
class CSkinSlider;
class CWhiteboardDlg;
class QComboBox;

// Makes the engine of one recording; the real parts when empty.
using LectureEngineFactory = std::function<std::unique_ptr<CLectureRecorder>()>;

class CLectureRecorderDlg : public QWidget {
 public:
  static constexpr int kWidth = 410;
  static constexpr int kHeight = 520;
  static constexpr int kBackgroundId = 144;
  static constexpr int kMeterTimer = 50;
  static constexpr int kMeterTimerMs = 500;
  static constexpr int kFullLevel = 16;
  static constexpr int kRecordedWidth = 640;
  static constexpr int kRecordedHeight = 480;

  explicit CLectureRecorderDlg(QWidget* parent = nullptr);
  ~CLectureRecorderDlg() override;

  void SetMainWindow(IDroviWindow* main) { m_main = main; }
  void SetWhiteboard(CWhiteboardDlg* whiteboard);
  void SetEngineFactory(LectureEngineFactory factory) { m_engineFactory = std::move(factory); }

  // The main window's calls.
  bool IsRecording() const { return m_recording; }
  // A new lecture: a new default output name.
  void ResetSession();
  // Enables the button that swaps the two cameras.
  void EnableSkinButton(bool enable);
  void LoadMovie(const std::string& path);
  void SetMusicFile(const std::string& path);

  void StartRecording();
  void StopRecording();
  // Takes a recording apart without its message (the main window calls it
  // before the microphone and the cameras go); the page then calls the main
  // window no more.
  void ReleaseRecording();

  // Commands by control identifier, as the buttons send them.
  void OnCommand(int id);
  void OnComboSelected(int id, int index);
  void OnTimer(int id);

  // State.
  CLectureRecorder* Engine() const { return m_engine.get(); }
  const CLectureMovieFeed& Movie() const { return *m_movie; }
  const std::string& OutputPath() const { return m_outputPath; }
  const std::string& MusicPath() const { return m_musicPath; }
  bool MusicSet() const { return m_musicSet; }
  bool MusicMuted() const { return m_musicMuted; }
  bool EchoOn() const { return m_echo; }
  bool CameraOn() const { return m_cameraOn; }
  bool CameraRound() const { return m_cameraRound; }
  int FrameRateMode() const { return m_frameRateMode; }
  int Level(int sliderId) const;
  bool IsTimerActive() const { return m_timer.isActive(); }
  QWidget* Control(int id) const;
  bool IsControlEnabled(int id) const;
  CSkinSlider* Progress() const { return m_progress; }
  CBalloonTip* Balloon() const { return m_hover->Balloon(); }
  const QString& HelpText() const { return m_hover->Text(); }
  const QString& MoviePositionText() const { return m_positionText; }
  const std::vector<LectureStatusText>& StatusTexts() const { return m_statusTexts; }
  const std::array<QImage, 3>& Meters() const { return m_meters; }

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // lecture_recorder_dlg.cpp: controls, commands, hover help, painting.
  void CreateControls();
  void EnableButton(int id, bool enable);
  void EnableControls(bool idle);
  void ShowMovieControls(bool loaded);
  void OnOutputFile();
  void OnMusicButton();
  void OnLoadMovieButton();
  void OnStopMovie();
  void OnOptions();
  void OnCameraOn();
  void OnCameraRound();
  // Shows a switch (에코우, 음악사운드소거, 캠둥글게) on or off.
  void ShowSwitch(int id, bool on);
  void OnSwapCameras();
  void OnEcho();
  void OnMuteMusic();
  void OnLeave();
  void OnEditTab();
  void OnBoardSize(int index);
  void OnSlider(int id, int level);
  std::string VideoFolder() const;
  std::string SoftwareFolder() const;
  void PaintStatusPanel(QPainter& painter);

  // lecture_recorder_session.cpp: the recording and the movie.
  std::unique_ptr<CLectureRecorder> MakeEngine();
  bool OpenMovie(const std::string& path);
  void ReleaseMovie();
  void ShowMoviePosition(std::uint32_t timeMs);
  void MeterTick();
  void ClearMeters();

  IDroviWindow* m_main = nullptr;
  CWhiteboardDlg* m_whiteboard = nullptr;
  LectureEngineFactory m_engineFactory;
  std::unique_ptr<CLectureBoardLink> m_board;
  // Declared after the board link, which it uses.
  std::unique_ptr<CLectureMovieFeed> m_movie;
  std::unique_ptr<CLectureRecorder> m_engine;

  std::string m_outputPath;
  bool m_outputIsDefault = true;
  std::string m_musicPath;
  bool m_musicSet = false;
  // The options dialog's values; the fourth is the frame-rate mode.
  int m_musicDelay = 0;
  int m_soundDelay = 0;
  int m_pictureDelay = 0;
  int m_frameRateMode = 0;
  bool m_hideSubtitles = false;
  int m_micLevel = kFullLevel;
  int m_musicLevel = kFullLevel;
  int m_movieLevel = kFullLevel;
  bool m_echo = false;
  bool m_musicMuted = false;
  bool m_cameraOn = false;
  bool m_cameraRound = false;
  bool m_recording = false;

  // Painted state.
  QString m_positionText;
  std::vector<LectureStatusText> m_statusTexts;
  std::array<QImage, 3> m_meters;

  std::map<int, CSkinHoverButton*> m_buttons;
  std::map<int, QComboBox*> m_combos;
  std::map<int, CSkinSlider*> m_sliders;
  CSkinSlider* m_progress = nullptr;
  std::unique_ptr<CPageHoverHelp> m_hover;
  QImage m_background;
  QTimer m_timer;
};
