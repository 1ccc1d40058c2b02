/*
 * Runs the stage preview worker and carries its callbacks to the UI thread. Start and Stop each
 * raise the run counter, and every posted lambda captures the run it was posted in. A lambda does
 * nothing if the host is gone or the run has changed, so work still queued after Stop is dropped.
 */
#include "drovitong/view/view_preview.h"

#include <QPointer>

#include "drovitong/document/tong_project.h"
#include "platform/ui_thread.h"

int SlotQuarters(std::int32_t slot, int fps) {
  if (slot <= 1 || fps <= 0) return 0;
  // Widened to 64 bits so (slot − 1) × 4 cannot overflow; slot 51 at 25 fps gives 50 × 4 ÷ 25 = 8.
  return static_cast<int>((static_cast<std::int64_t>(slot) - 1) * 4 / fps);
}

CViewPreview::CViewPreview(Events events, IClock& clock) : m_events(std::move(events)), m_preview(*this, clock) {}

CViewPreview::~CViewPreview() { Stop(); }

bool CViewPreview::Start(CTongProject& project) {
  if (m_preview.IsRunning()) return false;
  StagePreviewRequest request;
  request.chain = &project.Slots();
  // A current slot below 1 starts at slot 1.
  request.firstSlot = project.CurrentSlot() < 1 ? 1 : project.CurrentSlot();
  request.width = project.Settings().width;
  request.height = project.Settings().height;
  request.framesPerSecond = project.Fps();
  for (const auto& object : project.Objects()) request.objects.push_back(object.get());
  request.soundTime = project.CurrentTime();
  // Raised before the worker starts, so its callbacks capture the new run.
  ++m_run;
  return m_preview.Start(std::move(request));
}

void CViewPreview::Stop() {
  m_preview.Stop();
  // Work the run posted until it was joined is dropped.
  ++m_run;
}

void CViewPreview::StartObjectSound(CTimelineObject& object) { object.StartSound(m_sound); }

void CViewPreview::FramePublished() {
  // One paint waits at a time; it shows the newest frame when it runs.
  if (m_framePending.exchange(true)) return;
  PostToUiThread([self = QPointer<CViewPreview>(this), run = m_run.load()] {
    if (self == nullptr) return;
    // Cleared before the run check, so a stale post still lets later frames schedule a paint.
    self->m_framePending = false;
    if (run != self->m_run.load()) return;
    std::vector<std::uint8_t> frame;
    std::int32_t slot = 0;
    if (!self->m_preview.CopyLatestFrame(frame, slot)) return;
    if (self->m_events.frame) self->m_events.frame(frame);
    if (self->m_events.slot) self->m_events.slot(slot);
  });
}

void CViewPreview::PreviewEnded(bool) {
  PostToUiThread([self = QPointer<CViewPreview>(this), run = m_run.load()] {
    if (self == nullptr || run != self->m_run.load()) return;
    // Stop raises the run, so posts still queued from this run are dropped.
    self->Stop();
    if (self->m_events.ended) self->m_events.ended();
  });
}
