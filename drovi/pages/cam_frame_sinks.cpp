/*
 * Keeps the two camera-frame consumers in process-wide pointers guarded by one mutex.
 * DeliverCamFrame holds that mutex while it hands a frame over, which is what makes each setter
 * wait for a delivery in progress.
 */
#include "drovi/pages/cam_frame_sinks.h"

#include <mutex>

#include "drovi/pages/cam_overlay_dlg.h"
#include "drovi/pages/movie_record/movie_record_dlg.h"

namespace {

std::mutex g_sinkMutex;  // held while a frame is delivered and while a sink changes
CCamOverlayDlg* g_pCamOverlaySink = nullptr;
CMovieRecordDlg* g_pCamPageSink = nullptr;

}  // namespace

void SetCamOverlaySink(CCamOverlayDlg* sink) {
  std::lock_guard lock(g_sinkMutex);
  g_pCamOverlaySink = sink;
}

void SetCamPageSink(CMovieRecordDlg* sink) {
  std::lock_guard lock(g_sinkMutex);
  g_pCamPageSink = sink;
}

CCamOverlayDlg* CamOverlaySink() {
  std::lock_guard lock(g_sinkMutex);
  return g_pCamOverlaySink;
}

CMovieRecordDlg* CamPageSink() {
  std::lock_guard lock(g_sinkMutex);
  return g_pCamPageSink;
}

ECamFrameRoute DeliverCamFrame(const uint8_t* data, size_t length, int width, int height) {
  // Frames with a non-positive size are dropped before the size product is formed.
  if (data == nullptr || width <= 0 || height <= 0) return ECamFrameRoute::kDropped;
  // Rows are tightly packed: 640 × 480 gives 921600 bytes. Only this count, not the caller's
  // length, reaches the consumer.
  const size_t frameBytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 3;
  if (length < frameBytes) return ECamFrameRoute::kDropped;

  std::lock_guard lock(g_sinkMutex);
  if (g_pCamOverlaySink != nullptr) {
    g_pCamOverlaySink->ShowCamFrame(data, frameBytes, width, height);
    return ECamFrameRoute::kOverlay;
  }
  if (g_pCamPageSink != nullptr) {
    g_pCamPageSink->OnCamFrame(data, frameBytes, width, height);
    return ECamFrameRoute::kPage;
  }
  return ECamFrameRoute::kDropped;
}
