#pragma once
// Plays one movie for the recording pages. Its frames go through the own
// video sink to the movie composer and/or the lecture recorder page; its
// sound either goes through the own sound sink to the composer (movie
// recording: not played) or is played and copied to the lecture engine
// through the grabber callback (lecture recording).
#include <cstdint>
#include <memory>
#include <string>

#include "media/audio_grabber_callback.h"
#include "media/lecture_engine_input.h"
#include "media/lecture_movie_frame_input.h"
#include "media/movie_composer_input.h"
#include "media/sound_sink_filter.h"
#include "media/video_sink_filter.h"
#include "platform/playback_graph.h"

class CMoviePlayer {
 public:
  CMoviePlayer();
  virtual ~CMoviePlayer();
  CMoviePlayer(const CMoviePlayer&) = delete;
  CMoviePlayer& operator=(const CMoviePlayer&) = delete;

  // Movie recording: opens the file (its sound is played until
  // ReplaceAudioRenderer takes it) and puts the video sink in. 1 on success;
  // 0 when the file cannot be played or has no picture.
  int Open(const std::string& path);
  // Lecture recording: as Open, with the sound played and grabbed. 0 also
  // when the movie has sound that cannot be played.
  int OpenForLecture(const std::string& path);
  int ReplaceVideoRenderer();
  // Sends the sound to the sound sink (no longer played); 0 when the movie
  // has no sound to deliver.
  int ReplaceAudioRenderer();
  int BuildGrabberGraph();

  void AttachComposer(IMovieComposerInput* composer);
  void AttachLectureRecorder(ILectureEngineInput* recorder);
  // Set by the lecture recorder page before it opens the movie.
  void SetLecturePage(ILectureMovieFrameInput* page) { m_lecturePage = page; }

  void Run();
  int Pause();
  // Absolute position in ms; nothing happens beyond the duration.
  void Seek(std::int64_t ms);
  std::int64_t GetPosition() const;  // ms
  // With the sound sink: attenuation 16 - level (levels 0 to 16); without:
  // the players' level table (levels 0 to 20). Returns 1.
  int SetVolumeLevel(int level);
  void GetVideoSize(int& width, int& height);
  std::int64_t GetFramePeriod();  // µs per frame

  bool HasError() const { return m_error; }
  bool IsPlaying() const { return m_playing; }
  bool IsEndOfStream() const { return m_graph && m_graph->IsEndOfStream(); }
  std::int64_t GetDuration() const { return m_duration; }        // 100 ns units
  std::int64_t GetDurationMs() const { return m_durationMs; }
  std::int64_t GetSeekPosition() const { return m_seekPosition; }  // 100 ns units
  const std::string& FileName() const { return m_fileName; }
  CSoundSinkFilter* SoundSink() const { return m_soundSink.get(); }
  CVideoSinkFilter* VideoSink() const { return m_videoSink.get(); }
  CAudioGrabberCallback& GrabberCallback() { return m_callback; }
  const WaveFormat& GrabbedFormat() const { return m_grabbedFormat; }

 private:
  bool OpenGraph(const std::string& path);
  // The graph's end of stream (its delivery thread): the sound sink's last
  // part-block, then the end to the composer.
  void EndOfStream();

  bool m_error = false;
  std::unique_ptr<CSoundSinkFilter> m_soundSink;
  WaveFormat m_grabbedFormat;
  std::int64_t m_duration = 0;
  std::int64_t m_durationMs = 0;
  std::int64_t m_seekPosition = 0;
  std::int64_t m_framePeriod = 0;
  CAudioGrabberCallback m_callback;
  std::unique_ptr<CVideoSinkFilter> m_videoSink;
  std::string m_fileName;
  int m_grabberMode = CAudioGrabberCallback::kLectureMusic;
  int m_width = 0;
  int m_height = 0;
  bool m_playing = false;
  IMovieComposerInput* m_composer = nullptr;
  ILectureMovieFrameInput* m_lecturePage = nullptr;
  // Declared last, so it is destroyed (and its threads joined) before the
  // sinks and the callback it calls.
  std::unique_ptr<CPlaybackGraph> m_graph;
};
