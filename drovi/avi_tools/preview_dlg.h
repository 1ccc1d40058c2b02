#pragma once
// A movie shown in a plain child window: opened paused on its first frame,
// played, paused and sought by the pages that embed it (the recording window,
// the movie-recording page, the editing side's preview). The picture comes
// from a playback graph's surface and is painted on the UI thread; the sound
// is played. Enter and Esc never close it. Without an open movie every
// operation does nothing and returns 0.
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>

#include "widgets/video_surface_widget.h"

class CPlaybackGraph;

class CPreviewDlg : public CVideoSurfaceWidget {
 public:
  explicit CPreviewDlg(QWidget* parent = nullptr);
  ~CPreviewDlg() override;

  // Opens the movie (closing one already open), takes the video's size at
  // (0, 0) and stands paused on the first frame. 0 when the file cannot be
  // played or has no picture.
  int Open(const std::string& path);
  int Play();
  int Pause();
  // Milliseconds since the last Play started, never negative.
  int GetPlayTime() const;
  int Rewind();
  int GetVolume() const;
  void SetVolumeLevel(int level);
  int SetVideoRect(int left, int top, int right, int bottom);
  int SeekMs(int ms);
  std::int64_t GetPositionRaw() const;  // 100 ns units
  int SeekRaw(std::int64_t position);
  void Close();

  bool IsOpen() const { return m_graph != nullptr; }
  std::int64_t Duration() const { return m_duration; }
  int VideoWidth() const { return m_videoWidth; }
  int VideoHeight() const { return m_videoHeight; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FrameArrived();

  std::unique_ptr<CPlaybackGraph> m_graph;
  int m_playStartMs = 0;
  std::int64_t m_duration = 0;
  std::int64_t m_pausedPosition = 0;
  int m_videoWidth = 0;
  int m_videoHeight = 0;
};
