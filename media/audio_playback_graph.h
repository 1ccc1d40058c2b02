#pragma once
// Plays a music (or movie) file's sound and hands it, as PCM blocks, to the
// movie composer's music input or to the lecture engine through its
// embedded grabber callback.
#include <cstdint>
#include <memory>
#include <string>

#include "media/audio_grabber_callback.h"
#include "media/lecture_engine_input.h"
#include "media/movie_composer_input.h"
#include "platform/playback_graph.h"

class CAudioPlaybackGraph {
 public:
  CAudioPlaybackGraph();
  virtual ~CAudioPlaybackGraph();
  CAudioPlaybackGraph(const CAudioPlaybackGraph&) = delete;
  CAudioPlaybackGraph& operator=(const CAudioPlaybackGraph&) = delete;

  // Set before Open: where the callback sends its blocks.
  void SetGrabberMode(int mode) { m_grabberMode = mode; }
  void SetLectureEngine(ILectureEngineInput* engine) { m_lectureEngine = engine; }

  // Opens the file and builds the grabber route; 1, or 0 when the file
  // cannot be played (no such file, no sound, or, for lecture music, which is
  // heard as well, no output device). Composer music is only mixed into the
  // recording: it is paced by the clock and opens no sound output.
  int Open(const std::string& path);
  int BuildGrabberGraph();
  void Run();
  void Pause();
  // Level 0 to 20 of the players' level table.
  void SetVolumeLevel(int level);
  // Callback mode 0 with the composer; called after Open.
  void AttachComposer(IMovieComposerInput* composer);

  std::int64_t GetDuration() const { return m_duration; }  // 100 ns units
  int GetBlockCount() const { return m_blockCount; }       // 250 ms blocks of the file
  bool IsEndOfStream() const { return m_graph && m_graph->IsEndOfStream(); }
  CAudioGrabberCallback& Callback() { return m_callback; }

 private:
  IMovieComposerInput* m_composer = nullptr;
  int m_grabberMode = CAudioGrabberCallback::kComposerMusic;
  ILectureEngineInput* m_lectureEngine = nullptr;
  WaveFormat m_grabbedFormat;
  std::int64_t m_duration = 0;
  int m_blockCount = 0;
  CAudioGrabberCallback m_callback;
  // Hands the unplayed sound of composer music to the callback.
  class CGrabberSink final : public IMediaSink {
   public:
    explicit CGrabberSink(ISampleGrabberCallback& grabber) : m_grabber(grabber) {}
    HRESULT CheckMediaType(const MediaType& type) override;
    HRESULT DoRenderSample(const MediaSample& sample) override;

   private:
    ISampleGrabberCallback& m_grabber;
  };
  CGrabberSink m_sink{m_callback};
  std::unique_ptr<CPlaybackGraph> m_graph;  // destroyed first: joins before the callback goes
};
