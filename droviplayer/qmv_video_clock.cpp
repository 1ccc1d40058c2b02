/*
 * Runs the video clock's thread. Start joins any running thread, sets the next frame and starts
 * Run. Run decodes each indexed frame into the shared picture, then sleeps until frame k is due
 * from t0. A missing frame goes to the starved callback, which either resumes on a new time base
 * or lets ranOut fire and the thread end.
 */
#include "droviplayer/qmv_video_clock.h"

#include <algorithm>

#include "media/qmv_player_picture.h"
#include "media/qmv_stream_file.h"
#include "media/qmv_stream_header.h"
#include "media/qmv_stream_nodes.h"
#include "platform/clock.h"

CQmvVideoClock::CQmvVideoClock(const CQmvStreamFile& file, CQmvNodeList& video, CQmvPicture& picture, IClock& clock,
                               double msPerFrame, QmvVideoClockEvents events)
    : m_file(file),
      m_video(video),
      m_picture(picture),
      m_clock(clock),
      m_msPerFrame(msPerFrame),
      m_events(std::move(events)) {}

CQmvVideoClock::~CQmvVideoClock() { Stop(); }

void CQmvVideoClock::Start(std::uint32_t firstFrame) {
  Stop();
  // Frame numbers are 1-based, so 0 is taken as 1.
  m_next = std::max<std::uint32_t>(firstFrame, 1);
  m_thread = std::jthread([this](std::stop_token stop) { Run(stop); });
}

void CQmvVideoClock::Stop() {
  if (!m_thread.joinable()) return;
  m_thread.request_stop();
  m_thread.join();
}

void CQmvVideoClock::Run(std::stop_token stop) {
  std::int64_t t0 = m_clock.NowMs();
  for (std::int64_t k = 0; !stop.stop_requested();) {
    const auto node = m_video.At(m_next.load());
    if (!node) {
      if (m_events.starved && m_events.starved(m_next.load(), stop)) {
        t0 = m_clock.NowMs();  // the wait was no frame's time
        k = 0;
        continue;
      }
      // ranOut is skipped when the thread was stopped, so a Stop is never reported as the end of
      // the frames.
      if (!stop.stop_requested() && m_events.ranOut) m_events.ranOut();
      return;
    }
    m_chunk.resize(node->length);
    // A frame that fails to read is neither decoded nor announced, but it still counts toward k,
    // so later frames keep their times.
    if (m_file.ReadAt(node->position, m_chunk)) {
      m_picture.Decode(m_chunk, node->flags);
      if (m_events.newPicture) m_events.newPicture();
    }
    m_next = node->number + 1;
    ++k;
    // Each due time is measured from t0, not from the last frame, so truncation does not drift. At
    // 66.7 ms a frame, frame 3 is due at t0 + 200. A late frame gives wait ≤ 0, and the next one
    // follows at once.
    const std::int64_t wait = t0 + QmvFrameDueMs(k, m_msPerFrame) - m_clock.NowMs();
    if (wait > 0) m_clock.SleepMs(wait, stop);
  }
}
