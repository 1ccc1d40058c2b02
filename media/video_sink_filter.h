#pragma once
// The movie video sink: takes the movie's frames as RGB24 bottom-up DIB rows
// with a VIDEOINFO record and gives each frame, with its start time in
// milliseconds, to the movie composer's frame input (then holds the
// delivering thread for the frame pause) and to the lecture recorder page.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>

#include "media/lecture_movie_frame_input.h"
#include "media/movie_composer_input.h"
#include "platform/media_types.h"

class CVideoSinkFilter : public IMediaSink {
 public:
  static constexpr const char* kFilterName = "ZiDaduze Filter";

  // Video + RGB24 with a VIDEOINFO record: S_OK and the record is kept;
  // another major type or subtype: E_FAIL; another format record:
  // E_INVALIDARG.
  HRESULT CheckMediaType(const MediaType& type) override;
  HRESULT DoRenderSample(const MediaSample& sample) override;

  void SetComposer(IMovieComposerInput* composer) { m_composer = composer; }
  IMovieComposerInput* Composer() const { return m_composer; }
  void SetLecturePage(ILectureMovieFrameInput* page) { m_lecturePage = page; }
  // The pause after every frame given to the composer (10 ms).
  void SetFramePause(std::chrono::milliseconds pause) { m_framePauseMs = static_cast<int>(pause.count()); }

  BitmapInfoHeader Header() const;
  std::uint32_t BitRate() const { return m_bitRate; }
  // 100 ns units; the first frame's duration when the stream gives no rate.
  std::int64_t AvgTimePerFrame() const { return m_avgTimePerFrame; }

 private:
  std::atomic<IMovieComposerInput*> m_composer{nullptr};
  std::atomic<ILectureMovieFrameInput*> m_lecturePage{nullptr};
  std::atomic<int> m_framePauseMs{10};
  mutable std::mutex m_headerMutex;
  BitmapInfoHeader m_header;
  std::atomic<std::uint32_t> m_bitRate{0};
  std::atomic<std::int64_t> m_avgTimePerFrame{0};
};
