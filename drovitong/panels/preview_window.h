#pragma once
// The preview window (dialog 144), black, in one of three modes: a movie
// file played through a playback graph with its sound, its picture fitted
// into the window and refitted on resize; an audio object shown as a video
// object, whose sound plays from its position (its block index) through the
// window's own sound output; or a sequence of frames at a rate, published
// by a worker and painted at (0, 0) here. The transport drives it
// through IPreviewTarget. While a movie plays a 500 ms timer tells the
// position listener, which moves the transport's marker.
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include "drovitong/panels/sequence_player.h"
#include "drovitong/panels/transport_control.h"
#include "drovitong/timeline/preview_sound_output.h"

class CAudioObject;
class CPlaybackGraph;
class CVideoSurfaceWidget;

class CPreviewWindow : public QWidget, public IPreviewTarget {
 public:
  static constexpr int kPositionTimerMs = 500;

  // clock paces sequences (the steady clock in the program).
  explicit CPreviewWindow(IClock& clock, QWidget* parent = nullptr);
  ~CPreviewWindow() override;

  // A movie file; false (LastError) when it cannot be played.
  bool OpenMovie(const std::string& path);
  // A sequence of frameCount frames from source at fps; false for a rate of
  // 0 or less or no frames.
  bool ShowSequence(int frameCount, int fps, CSequencePlayer::FrameSource source);
  // An audio object as a video object, at its first block; false when it
  // has no blocks. The object must stay until CloseItem or another item.
  bool ShowVideoObject(CAudioObject& object);
  // Drops the item (a movie's graph is closed and its threads joined).
  void CloseItem();
  std::string LastError() const { return m_error; }
  // The rate of the sequence held; 0 in the other modes.
  int SequenceFps() const { return m_sequenceSource ? m_sequenceFps : 0; }
  QRect PictureRect() const;
  void SetPositionListener(std::function<void()> listener) { m_positionListener = std::move(listener); }

  EPreviewKind Kind() const override { return m_kind; }
  std::int64_t Position() const override;
  std::int64_t Length() const override;
  bool IsRunning() const override;
  void Play() override;
  void Pause() override;
  void Stop() override;
  void Seek(std::int64_t position) override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Refit();
  void StartSequenceAt(int frame);
  void StartObjectSoundAt(int block);

  // Declared first: it outlives the object sound it plays.
  CPreviewSoundOutput m_sound;
  IClock& m_clock;
  EPreviewKind m_kind = EPreviewKind::kMovieFile;
  std::unique_ptr<CPlaybackGraph> m_graph;
  CVideoSurfaceWidget* m_surface;
  QSize m_pictureSize;
  QTimer m_positionTimer;
  std::function<void()> m_positionListener;
  std::string m_error;

  CSequencePlayer m_sequence;
  CSequencePlayer::FrameSource m_sequenceSource;
  int m_sequenceFrames = 0;
  int m_sequenceFps = 0;
  int m_sequenceStart = 0;  // the frame the running sequence began at
  int m_sequencePosition = 0;

  CAudioObject* m_object = nullptr;
  bool m_objectPlaying = false;
  int m_objectPosition = 0;  // its block index while it is silent
};
