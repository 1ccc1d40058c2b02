#pragma once
// The make-movie page (410 × 520), under the main window's tab "영화만들기":
// the way into the making side. It leads to the movie list (editing), to
// movie recording with a chosen movie, and to the whiteboard (lecture
// recording); its other controls are shown locked.
#include <QRect>
#include <QWidget>

#include <array>
#include <map>

class IDroviWindow;
class CSkinStateButton;
class QComboBox;

class CMakeMovieDlg : public QWidget {
 public:
  static constexpr int kWidth = 410;
  static constexpr int kHeight = 520;
  static constexpr int kBackgroundId = 146;

  // Controls by identifier.
  static constexpr int kIdTest = 1124;
  static constexpr int kIdMakeMovieTab = 1114;
  static constexpr int kIdEditTab = 1110;
  static constexpr int kIdMovieFile = 1116;
  static constexpr int kIdWhiteboard = 1117;
  static constexpr int kIdCameraOn = 1118;
  static constexpr int kIdMusic = 1119;
  static constexpr int kIdMicrophone = 1120;
  static constexpr int kIdSection = 1111;
  static constexpr int kIdSettings = 1112;
  static constexpr int kIdStart = 1002;
  static constexpr int kIdStop = 1003;
  static constexpr int kIdMovieMute = 1122;
  static constexpr int kIdMusicMute = 1123;
  static constexpr int kIdMicrophoneMute = 1121;
  static constexpr int kButtonCount = 15;
  static constexpr int kIdCamSizeCombo = 1058;
  static constexpr int kIdCamPlacementCombo = 1059;
  static constexpr int kIdOutputSizeCombo = 1060;
  static constexpr int kIdPlacementCombo = 1061;

  // The open dialog of "영화파일".
  static constexpr const char* kMovieFilter =
      "AVI Files (*.avi)|*.avi|WMV Files (*.wmv)|*.wmv|ASF Files (*.asf)|*.asf|모든파일 (*.*)|*.*|";

  // The small pictures the page paints over its background: id and place.
  struct Picture {
    int id;
    QRect rect;
  };
  static constexpr std::array<Picture, 5> kPictures = {{
      {351, QRect(40, 83, 20, 20)},
      {364, QRect(174, 82, 20, 20)},
      {395, QRect(290, 285, 11, 10)},
      {401, QRect(290, 305, 11, 10)},
      {398, QRect(290, 325, 13, 11)},
  }};

  explicit CMakeMovieDlg(QWidget* parent = nullptr);
  ~CMakeMovieDlg() override;

  void SetMainWindow(IDroviWindow* main) { m_main = main; }

  // A command by control identifier, as the buttons send them: 1110 to the
  // movie list, 1116 a movie to record, 1117 the whiteboard; the others do
  // nothing.
  void OnCommand(int id);

  CSkinStateButton* Button(int id) const;
  QComboBox* Combo(int id) const;
  // Whether a button is usable (not in its disabled state).
  bool IsButtonEnabled(int id) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void CreateControls();
  void OnMovieFile();

  IDroviWindow* m_main = nullptr;
  std::map<int, CSkinStateButton*> m_buttons;
  std::map<int, QComboBox*> m_combos;
};
