#pragma once
// The facts of one clip of the movie list, opened by a double click on its
// cell: path, frame size, frames a second and whole seconds of sound.
#include <QDialog>

#include <cstdint>
#include <string>

class CSourceClip;

inline constexpr const char* kMovieInfoTitle = "영화 정보";

// "피일명:%s\r\n가로:%d 세로:%d\r\n초당 샘플수:%d\r\n전체시간: %d 초" with the path,
// width, height, the video stream's rate (frames a second x 1000) / 1000 and
// the sound blocks / 4.
std::string MovieInfoText(const std::string& path, int width, int height, uint32_t rate, int soundBlocks);

class CMovieInfoDlg : public QDialog {
 public:
  // Reads the clip's counts, so no job may be reading it. The text shows in
  // the read-only edit "1184"; "확인" (object name "ok") closes.
  explicit CMovieInfoDlg(CSourceClip& clip, QWidget* parent = nullptr);

  const std::string& Text() const { return m_text; }

 private:
  std::string m_text;
};
