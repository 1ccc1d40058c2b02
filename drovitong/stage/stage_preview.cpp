/*
 * Runs a slot-by-slot preview on a jthread. Start checks the request, prepares each object's sound
 * and launches Run. Run composes each slot, starts new objects' sound, copies the stage into the
 * locked latest frame and sleeps until a deadline. Stop requests a stop and joins.
 */
#include "drovitong/stage/stage_preview.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "drovitong/timeline/frame_form.h"

bool CStagePreview::Start(StagePreviewRequest request) {
  if (m_running.load()) return false;
  // A worker that ended by itself is still joinable; joining it here lets m_worker take a new
  // thread.
  if (m_worker.joinable()) m_worker.join();
  if (request.chain == nullptr || FrameFormBytes(request.width, request.height) == 0 ||
      !(request.framesPerSecond > 0) || request.firstSlot < 1 || request.firstSlot > request.chain->Count())
    return false;
  for (CTimelineObject* object : request.objects) {
    if (object == nullptr) continue;
    object->SeekSound(request.soundTime);
    object->PrepareSound();
    object->SetVolume(16);
    object->SetFirstFrame();
  }
  m_request = std::move(request);
  {
    std::lock_guard lock(m_frameMutex);
    m_latest.clear();
    m_latestSlot = 0;
  }
  m_running = true;
  m_worker = std::jthread([this](std::stop_token stop) { Run(stop); });
  return true;
}

void CStagePreview::Stop() {
  if (!m_worker.joinable()) return;
  m_worker.request_stop();
  m_worker.join();
}

bool CStagePreview::CopyLatestFrame(std::vector<std::uint8_t>& pixels, std::int32_t& slot) const {
  std::lock_guard lock(m_frameMutex);
  if (m_latest.empty()) return false;
  pixels = m_latest;
  slot = m_latestSlot;
  return true;
}

void CStagePreview::Run(std::stop_token stop) {
  const StagePreviewRequest& request = m_request;
  std::vector<std::uint8_t> stage(FrameFormBytes(request.width, request.height));
  CStageComposer composer;
  composer.SetStage(stage, request.width, request.height);
  // Each object's sound is started once, at its first placement in the preview.
  std::unordered_set<CTimelineObject*> sounding;
  const double periodMs = 1000.0 / request.framesPerSecond;
  const std::int64_t startMs = m_clock.NowMs();
  bool ranToEnd = true;
  std::int64_t shown = 0;
  for (std::int32_t number = request.firstSlot; number <= request.chain->Count(); ++number, ++shown) {
    if (stop.stop_requested()) {
      ranToEnd = false;
      break;
    }
    const CTimeSlot& slot = *request.chain->Slot(number);
    composer.ComposeSlot(slot, EPictureRoad::kSequential);
    for (const CActionNode& node : slot.Placements())
      if (node.object != nullptr && sounding.insert(node.object).second) m_host.StartObjectSound(*node.object);
    {
      std::lock_guard lock(m_frameMutex);
      m_latest.assign(stage.begin(), stage.end());
      m_latestSlot = number;
    }
    m_host.FramePublished();
    // Deadlines count from the start, not from the previous frame: at 25 fps the third slot shown
    // (shown = 2) is due at start + llround(3 × 40) = 120 ms, so a slow slot shortens the next
    // wait instead of shifting all later ones.
    const auto deadline = startMs + static_cast<std::int64_t>(std::llround(static_cast<double>(shown + 1) * periodMs));
    const std::int64_t wait = deadline - m_clock.NowMs();
    if (wait > 0) m_clock.SleepMs(wait, stop);
  }
  if (stop.stop_requested()) ranToEnd = false;
  for (CTimelineObject* object : request.objects)
    if (object != nullptr) object->StopSound();
  // m_running drops before PreviewEnded, so IsRunning already reads false when the host hears the
  // end.
  m_running = false;
  m_host.PreviewEnded(ranToEnd);
}
