/*
 * Runs each engine's frame drop alone over virtual time and fills a FrameDropDrift with the frames
 * offered and kept, and with how long the kept frames last at the declared rate against the sound
 * of every offered frame. The lecture side drives a CLectureFramePacer on a 10 ms clock and takes
 * every frame it wants. The movie side walks a movie's frame times through CMovieComposerPacing.
 */
#include "drovi/recording/frame_drop_drift.h"

#include "drovi/recording/lecture_frame_pacer.h"
#include "drovi/recording/movie_composer_pacing.h"
#include "media/avi_frame_rate.h"

namespace {

// Both tick lengths, 200 and 250 ms, are whole multiples of 10, so every tick boundary falls on a
// pass.
constexpr std::int64_t kPassMs = 10;

double DeclaredSeconds(std::int64_t frames, std::uint32_t rate) {
  return rate == 0 ? 0.0 : static_cast<double>(frames) * kAviRateScale / rate;
}

}  // namespace

FrameDropDrift LecturePacerDrift(int mode, float dropStep, double seconds) {
  CLectureFramePacer pacer(mode, dropStep, 0);
  const auto endMs = static_cast<std::int64_t>(seconds * 1000.0);
  for (std::int64_t now = 0; now < endMs; now += kPassMs) {
    pacer.Advance(now);
    while (pacer.WantsFrame()) pacer.TakeFrame();
  }
  // Each frame offered holds one slot of the writer's quota: the nominal
  // rate's share of the sound.
  const AviFrameRate declared = AviFrameRateForCode(mode);
  const double nominalFps = declared.rate / 1000.0;
  FrameDropDrift drift;
  drift.framesOffered = pacer.FramesCaptured();
  // Dropped frames are counted in FramesCaptured too, so the kept frames are the captured ones
  // less the dropped ones.
  drift.framesKept = pacer.FramesCaptured() - pacer.DroppedFrames();
  drift.soundSeconds = static_cast<double>(drift.framesOffered) / nominalFps;
  drift.pictureSeconds = DeclaredSeconds(drift.framesKept, declared.rate);
  return drift;
}

FrameDropDrift ComposerPacingDrift(std::uint32_t framePeriodUs, double dropStep, double seconds) {
  CMovieComposerPacing pacing;
  pacing.SetFrameRate(framePeriodUs);
  pacing.SetDropStep(dropStep);
  FrameDropDrift drift;
  const auto endUs = static_cast<std::int64_t>(seconds * 1e6);
  // As the composer admits a movie's frames: surplus and the drop step.
  for (std::int64_t timeUs = 0; timeUs < endUs; timeUs += pacing.FramePeriodUs()) {
    ++drift.framesOffered;
    const auto timeMs = static_cast<std::uint32_t>(timeUs / 1000);
    // TakeFrame is only asked about frames that are not surplus, and SlotTaken is only called for
    // kept ones.
    if (pacing.IsSurplus(timeMs) || !pacing.TakeFrame()) continue;
    pacing.SlotTaken(timeMs);
    ++drift.framesKept;
  }
  drift.soundSeconds = static_cast<double>(drift.framesOffered) * pacing.FramePeriodUs() / 1e6;
  drift.pictureSeconds = DeclaredSeconds(drift.framesKept, pacing.Rate());
  return drift;
}
