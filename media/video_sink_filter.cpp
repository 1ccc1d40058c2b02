/*
 * Accepts only RGB24 video. It keeps the format record under a mutex and the rates in atomics, and
 * hands each timed frame to whichever composer and lecture page are set when the frame arrives.
 */
#include "media/video_sink_filter.h"

#include <thread>

HRESULT CVideoSinkFilter::CheckMediaType(const MediaType& type) {
  if (type.major != MajorType::Video || type.subtype != SubType::RGB24) return E_FAIL;
  if (type.formatType != FormatType::VideoInfo || !type.hasFormat) return E_INVALIDARG;
  {
    // BitmapInfoHeader is not atomic, so writes here and copies in Header() share the mutex.
    std::lock_guard lock(m_headerMutex);
    m_header = type.video.header;
  }
  m_bitRate = type.video.bitRate;
  m_avgTimePerFrame = type.video.avgTimePerFrame;
  return S_OK;
}

BitmapInfoHeader CVideoSinkFilter::Header() const {
  std::lock_guard lock(m_headerMutex);
  return m_header;
}

HRESULT CVideoSinkFilter::DoRenderSample(const MediaSample& sample) {
  // Samples with a negative start are dropped but still reported as rendered.
  if (sample.start < 0) return S_OK;
  // A stream without a frame rate: the first frame's duration stands in.
  if (m_avgTimePerFrame == 0 && sample.start == 0) m_avgTimePerFrame = sample.end;
  // The millisecond time truncates any remainder of the start time.
  const auto timeMs = static_cast<std::uint32_t>(sample.start / kUnitsPerMs);
  const auto size = static_cast<std::uint32_t>(sample.length);
  if (IMovieComposerInput* composer = m_composer.load()) {
    composer->OnVideoFrame(timeMs, sample.data, size);
    // The pause applies only when a composer is set, and it holds the delivering thread before the
    // lecture page receives the frame.
    if (m_framePauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(m_framePauseMs.load()));
  }
  if (ILectureMovieFrameInput* page = m_lecturePage.load()) page->OnMovieFrame(timeMs, sample.data, size);
  return S_OK;
}
