#pragma once
// "영화정보": the current clip's title, path and format, read only.
#include <QDialog>

#include <cstdint>
#include <string>

class CSourceClip;

inline constexpr const char* kMovieFileInfoTitle = "영화정보";

// "프레임:%d 오디오프레임:%d %d X %d 초당 %d 프레임", with " 사운드 없음" after
// it for a clip without sound.
std::string MovieFileFormatText(int frames, int soundBlocks, int width, int height, std::uint32_t rate);

class CMovieFileInfoDlg : public QDialog {
 public:
  // Reads the clip's counts, so no job may be reading it. Object names:
  // "name1118", "path1117", "format1116", "ok".
  explicit CMovieFileInfoDlg(CSourceClip& clip, QWidget* parent = nullptr);

  const std::string& FormatText() const { return m_format; }

 private:
  std::string m_format;
};
