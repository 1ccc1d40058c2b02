#pragma once
// "QVO 만들기": the user listens to a sound file, sets an end point, chooses
// the output and converts; the sound from the position of OK to the end
// point is captured while it plays and becomes a QVO (raw 48000 Hz 16-bit
// stereo in whole 48000-byte blocks). The output is written under a
// temporary name and renamed at the end; an earlier file of that name is
// replaced only by a finished conversion.
#include <QDialog>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <string>

#include "drovitong/makers/maker_buttons.h"
#include "drovitong/makers/qvo_conversion.h"
#include "media/tong_audio_grabber_callback.h"

class CPlaybackGraph;
struct WorkFolders;

class CQvoMakerDlg : public QDialog {
 public:
  enum : int {
    kOk = 1,
    kOutput = 1007,
    kPlay = 1032,
    kPause = 1033,
    kStop = 1034,
    kBack = 1035,
    kForward = 1036,
    kEndPoint = 1037,
  };
  static constexpr const char* kTitle = "QVO 만들기";
  static constexpr const char* kCannotPlay = "파일을 재생 할수가 없습니다.\r\n손상된 파일이거나\r\n다른곳에서 사용중입니다.";
  static constexpr const char* kNoLength = "길이를 알 수 없는 파일입니다.";
  static constexpr const char* kNoSound = "오디오가 없는 파일입니다.";
  static constexpr const char* kNoDevice = "오디오 장치를 열 수 없습니다.";
  static constexpr const char* kCannotWrite = "파일을 기록 할수가 없습니다.";
  static constexpr const char* kOutputFilter = "QVO Files (*.qvo)|*.qvo|";
  static constexpr std::int64_t kStep = 100000000;  // 10 s in 100 ns units
  static constexpr int kTimerMs = 500;
  static constexpr int kWidth = 400;
  static constexpr int kHeight = 150;
  static constexpr int kButtonTop = 110;

  // Opens the source at once; folders gives the audio folder and must
  // outlive the dialog.
  CQvoMakerDlg(const std::string& sourcePath, WorkFolders& folders, QWidget* parent = nullptr);
  ~CQvoMakerDlg() override;

  // An unplayable source: the message, and Rejected without showing.
  int exec() override;

  bool Opened() const { return m_opened; }
  // False, with the reason shown, when nothing could be captured.
  bool CanConvert() const { return m_canConvert; }
  bool Converting() const { return m_converting; }
  bool Playing() const { return m_playing; }
  const std::string& OutputPath() const { return m_output; }
  const CQvoConversion& Conversion() const { return m_conversion; }
  std::int64_t Duration() const { return m_duration; }
  std::int64_t EndPoint() const { return m_endPoint; }
  std::int64_t Position() const;
  int MarkerX() const { return m_markerX; }
  QRect TrackRect() const;

  void OnCommand(int id);
  // A click on the track at x (dialog pixels).
  void ClickTrack(int x);
  // Seeks (for the tests' and the track's use); false beyond the duration.
  bool SeekTo(std::int64_t position);

  void reject() override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void customEvent(QEvent* event) override;

 private:
  void Play();
  void Pause();
  void StopPlaying();
  void SetEndPointHere();
  void Convert();
  void ChooseOutput();
  void OnTimer();
  void FinishConversion();
  void AbandonConversion();
  void UpdateMarker();

  std::string m_source;
  WorkFolders& m_folders;
  std::string m_output;
  CTongAudioGrabberCallback m_callback;
  CQvoConversion m_conversion;
  bool m_opened = false;
  bool m_canConvert = false;
  bool m_converting = false;
  bool m_playing = false;
  std::int64_t m_duration = 0;
  std::int64_t m_endPoint = 0;
  int m_markerX = 0;
  int m_endMarkerX = 0;
  QTimer m_timer;
  std::unique_ptr<CMakerButtons> m_buttons;
  // Last: destroyed first, joining its threads before the callback and the
  // conversion go.
  std::unique_ptr<CPlaybackGraph> m_graph;
};

// The default output: "<audio folder>[Orvanta]y-m-d-[h][m][s].qvo" from the
// local time now.
std::string DefaultQvoOutput(const std::string& audioFolder);
