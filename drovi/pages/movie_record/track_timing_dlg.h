#pragma once
// The lecture recorder page's options: how many blocks the music, the movie
// sound and the movie picture start late, the frame rate, whether captions
// are hidden, and which caption class is shown. The page calls SetValues,
// runs the dialog and reads the values back after OK.
#include <QDialog>

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QSpinBox;

inline constexpr const char* kTrackTimingTitle = "정보 설정";
inline constexpr const char* kTrackTimingMusicUnit = "블록 늦게 (1블록 0.5초)";
inline constexpr const char* kTrackTimingPictureUnit = "블록 늦게 (1블록 0.1초)\r\n음수는 빠르게";
// The frame-rate items, index 0-5 in this order.
inline constexpr const char* kTrackTimingFrameItems[] = {
    "초당 (25프레임)", "초당 (30프레임)", "초당 (20프레임)", "초당 (12프레임)", "초당 ( 8 프레임]", "초당 ( 4 프레임]"};

class CTrackTimingDlg : public QDialog {
 public:
  static constexpr int kMusicMin = 0, kMusicMax = 10;
  static constexpr int kSoundMin = 0, kSoundMax = 10;
  static constexpr int kPictureMin = -8, kPictureMax = 8;

  // Object names: spin boxes "edit1151" (music), "edit1153" (movie sound),
  // "edit1155" (movie picture), check box "check1028", combos "combo1157"
  // (frame rate) and "combo1158" (caption class), buttons "ok" and "cancel".
  explicit CTrackTimingDlg(QWidget* parent = nullptr);

  // Before exec. The spin boxes hold the delays to their ranges; a frame
  // index outside 0-5 selects the nearest item; the class combo lists the
  // names and selects the first.
  void SetValues(int musicDelay, int soundDelay, int pictureDelay, int frameIndex, bool hideSubtitles,
                 const std::vector<std::string>& classNames);

  int MusicDelay() const { return m_musicDelay; }
  int SoundDelay() const { return m_soundDelay; }
  int PictureDelay() const { return m_pictureDelay; }
  int FrameIndex() const { return m_frameIndex; }
  bool HideSubtitles() const { return m_hideSubtitles; }
  // The chosen caption class, "" when there is none.
  const std::string& ClassName() const { return m_className; }

  void accept() override;

 private:
  int m_musicDelay = 0;
  int m_soundDelay = 0;
  int m_pictureDelay = 0;
  int m_frameIndex = 0;
  bool m_hideSubtitles = false;
  std::string m_className;
  QSpinBox* m_music;
  QSpinBox* m_sound;
  QSpinBox* m_picture;
  QComboBox* m_frames;
  QCheckBox* m_hide;
  QComboBox* m_classes;
};
