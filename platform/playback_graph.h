#pragma once
// Plays a movie or sound file and delivers its frames and sound, at their
// presentation times, to the routes its owner chose: video to a sink (24-bit
// bottom-up BGR DIB rows) or to a window surface (the latest picture and a
// notification; the window paints it on the UI thread); sound to a sink (not
// played), to a grabber while it is played, or played only.
//
// Threads: one reads and decodes, one delivers video, one delivers sound.
// Sinks, the grabber and the callbacks are called on the delivery threads.
// Stop, Seek and the destructor join every thread before they return, so no
// sink or callback is called after them. The callbacks must not call back
// into the graph's Run, Pause, Stop or Seek.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <QImage>

#include "platform/locked_queue.h"
#include "platform/media_file_reader.h"
#include "platform/media_types.h"
#include "platform/playback_clock.h"
#include "platform/sdl_audio_output.h"

enum class VideoRoute { None, Sink, Surface };
enum class AudioRoute { None, Sink, GrabAndPlay, Play };

class CPlaybackGraph {
 public:
  CPlaybackGraph();
  ~CPlaybackGraph();
  CPlaybackGraph(const CPlaybackGraph&) = delete;
  CPlaybackGraph& operator=(const CPlaybackGraph&) = delete;

  // Opens the file; false when it cannot be played (LastError says why).
  bool Open(const std::string& path);
  bool IsOpen() const { return m_open; }
  const std::string& LastError() const { return m_error; }
  bool HasVideo() const;
  bool HasAudio() const;

  // The types offered to sinks: RGB24 with a VIDEOINFO record, PCM with a
  // wave format record.
  MediaType VideoType() const;
  MediaType AudioType() const;

  // Routes, chosen before Run. A sink answers the offered type; anything but
  // S_OK leaves the route unconnected. No stream of the kind: E_FAIL.
  HRESULT ConnectVideoSink(IMediaSink* sink);
  bool ConnectVideoSurface(std::function<void()> onFrame);
  QImage LatestFrame() const;
  HRESULT ConnectAudioSink(IMediaSink* sink);
  // Plays the sound and gives every buffer to the grabber; false when there
  // is no sound or no output device.
  bool ConnectAudioGrabber(ISampleGrabberCallback* grabber);
  bool ConnectAudioOutput();
  VideoRoute CurrentVideoRoute() const { return m_videoRoute; }
  AudioRoute CurrentAudioRoute() const { return m_audioRoute; }

  // Volume of the played sound in hundredths of a decibel (0 unchanged,
  // -10000 silent).
  void SetVolume(int hundredthsOfDb);
  int Volume() const { return m_output.Volume(); }

  // Paced (the default): every unit waits for its presentation time.
  // Free-running: units are delivered as fast as they are decoded, and the
  // sound is not played.
  void SetPaced(bool paced) { m_paced = paced; }

  // Called on a delivery thread once both streams have ended.
  void SetEndOfStreamCallback(std::function<void()> callback) { m_onEndOfStream = std::move(callback); }
  // True once the end-of-stream callback has returned.
  bool IsEndOfStream() const { return m_endOfStream; }

  void Run();
  void Pause();
  void Stop();
  // Absolute position in 100 ns units; false beyond the duration.
  bool Seek(std::int64_t position);
  bool IsRunning() const { return m_clock.IsRunning(); }

  std::int64_t Duration() const { return m_duration; }  // 100 ns units
  std::int64_t Position() const;                          // 100 ns units

 private:
  void StartWorkers();
  void StopWorkers();
  void ReadLoop(std::stop_token stop);
  void VideoLoop(std::stop_token stop);
  void AudioLoop(std::stop_token stop);
  void StreamFinished();

  CMediaFileReader m_reader;
  CPlaybackClock m_clock;
  CSdlAudioOutput m_output;
  bool m_open = false;
  std::string m_error;
  std::int64_t m_duration = 0;
  std::atomic<bool> m_paced{true};

  VideoRoute m_videoRoute = VideoRoute::None;
  AudioRoute m_audioRoute = AudioRoute::None;
  IMediaSink* m_videoSink = nullptr;
  IMediaSink* m_audioSink = nullptr;
  ISampleGrabberCallback* m_grabber = nullptr;
  std::function<void()> m_onFrame;
  std::function<void()> m_onEndOfStream;
  mutable std::mutex m_frameMutex;
  QImage m_latestFrame;

  std::recursive_mutex m_control;  // Run, Pause, Stop, Seek
  bool m_started = false;
  std::unique_ptr<CLockedQueue<DecodedUnit>> m_videoQueue;
  std::unique_ptr<CLockedQueue<DecodedUnit>> m_audioQueue;
  std::atomic<int> m_streamsLeft{0};
  std::atomic<bool> m_endOfStream{false};
  std::jthread m_readThread;
  std::jthread m_videoThread;
  std::jthread m_audioThread;
};
