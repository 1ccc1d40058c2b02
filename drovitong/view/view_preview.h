#pragma once
// CViewPreview: the stage view's preview. The worker (CStagePreview)
// composes each slot and publishes it; this host only posts to the UI
// thread, where the newest published frame is handed to the view and,
// after the end, the worker is joined and the view becomes idle again. The
// preview sound of every object plays through the one output held here.
#include <QObject>
#include <atomic>
#include <cstdint>
#include <functional>

#include "drovitong/stage/stage_preview.h"
#include "drovitong/timeline/preview_sound_output.h"
#include "platform/clock.h"

class CTongProject;

// The document time (quarter seconds) of a slot at fps: (slot − 1) × 4 ÷ fps,
// the time whose seek lands on that slot; 0 for slot 1 or less.
int SlotQuarters(std::int32_t slot, int fps);

class CViewPreview : public QObject, public IStagePreviewHost {
  Q_OBJECT

 public:
  struct Events {
    // On the UI thread: a published frame (width × height × 3, frame form).
    std::function<void(std::span<const std::uint8_t>)> frame;
    // On the UI thread, after each frame: the slot it composed.
    std::function<void(std::int32_t slot)> slot;
    // On the UI thread: the preview has ended and its worker is joined.
    std::function<void()> ended;
  };

  CViewPreview(Events events, IClock& clock = SteadyClock());
  ~CViewPreview() override;

  // Starts at the project's current slot; false when it cannot start.
  bool Start(CTongProject& project);
  // Stops and joins; every object's sound is stopped. No `ended` follows.
  void Stop();
  bool IsRunning() const { return m_preview.IsRunning(); }

 private:
  void StartObjectSound(CTimelineObject& object) override;
  void FramePublished() override;
  void PreviewEnded(bool ranToEnd) override;

  Events m_events;
  CPreviewSoundOutput m_sound;  // outlives every sound the preview starts
  CStagePreview m_preview;
  // Each start counts one up; work posted for an earlier run is dropped.
  std::atomic<unsigned> m_run{0};
  std::atomic<bool> m_framePending{false};
};
