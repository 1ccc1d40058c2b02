#pragma once
// "영화 구간자르기/크기바꾸기": the options of a conversion of the current clip,
// a new size (kept in proportion when asked) and a section to cut, and the
// output file. OK refuses, with the dialog left open, a size below 16 and a
// cut that ends before it starts.
#include <QDialog>

#include <string>

class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;

inline constexpr const char* kCutResizeTitle = "영화 구간자르기/크기바꾸기";

class CCutResizeDlg : public QDialog {
 public:
  // Object names follow the controls: "width1177", "height1178", "width1179",
  // "height1180", "keep1186", "resize1191", "cut1192", "start1193", "end1194",
  // "path1015", "browse1182", "ok", "cancel".
  CCutResizeDlg(int width, int height, std::string defaultPath, QWidget* parent = nullptr);

  // "%s[DROVI]%d년%d월%d일%d시%d분%d초.avi" in the folder, at the local time now.
  static std::string DefaultOutputPath(const std::string& aviFolder);

  // What OK read back.
  int NewWidth() const { return m_newWidth; }
  int NewHeight() const { return m_newHeight; }
  bool Resize() const { return m_resize; }
  bool Cut() const { return m_cut; }
  double StartSeconds() const { return m_start; }
  double EndSeconds() const { return m_end; }
  const std::string& OutputPath() const { return m_path; }

  void accept() override;

 private:
  void UpdateEnabling();
  void Browse();

  int m_width;
  int m_height;
  int m_newWidth;
  int m_newHeight;
  bool m_resize = true;
  bool m_cut = false;
  double m_start = 0;
  double m_end = 0;
  std::string m_path;

  QSpinBox* m_widthSpin;
  QSpinBox* m_heightSpin;
  QCheckBox* m_keep;
  QCheckBox* m_resizeCheck;
  QCheckBox* m_cutCheck;
  QDoubleSpinBox* m_startEdit;
  QDoubleSpinBox* m_endEdit;
  QLineEdit* m_pathEdit;
};
