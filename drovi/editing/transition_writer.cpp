/*
 * Writes a transition to a sink. WriteTransition checks the request and the picture sizes, counts
 * frames and blocks, and builds the interleave plan that CInterleavedOutput follows. The fade,
 * dissolve and sweep writers hand every frame to that output, which writes the silent blocks due
 * ahead of it. Finish then writes the blocks still owed, and a failed sink write stops everything.
 */
#include "drovi/editing/transition_writer.h"

#include <vector>

#include "drovi/editing/dib_picture.h"
#include "drovi/editing/transition_blends.h"
#include "drovi/editing/transition_names.h"
#include "drovi/editing/transition_schedule.h"
#include "drovi/editing/transition_stepper.h"

namespace {

// Puts each silent block ahead of its share of the frames.
class CInterleavedOutput {
 public:
  CInterleavedOutput(ITransitionSink& sink, std::vector<int> plan, size_t frameBytes)
      : m_sink(sink), m_plan(std::move(plan)), m_frameBytes(static_cast<uint32_t>(frameBytes)) {}

  bool Frame(const uint8_t* frame) {
    // A loop, not an if: blocks planned with no frames are written back to back before the next
    // frame. Once the plan is spent, frames go straight to the sink.
    while (m_frameLeft == 0 && m_block < m_plan.size()) {
      if (!m_sink.WriteSilence()) return false;
      m_frameLeft = m_plan[m_block++];
    }
    if (m_frameLeft > 0) --m_frameLeft;
    return m_sink.WriteVideoFrame(frame, m_frameBytes);
  }
  // The silent blocks not yet written.
  bool Finish() {
    // Resumes at m_block, so blocks Frame already wrote are not repeated.
    for (; m_block < m_plan.size(); ++m_block) {
      if (!m_sink.WriteSilence()) return false;
    }
    return true;
  }

 private:
  ITransitionSink& m_sink;
  std::vector<int> m_plan;
  uint32_t m_frameBytes;
  size_t m_block = 0;
  int m_frameLeft = 0;
};

// Fade through dark: P darkens by 1/15 a frame from 14/15, then N brightens
// from 0 by the same step.
bool WriteFade(const TransitionRequest& request, const TransitionCounts& counts, CInterleavedOutput& out) {
  std::vector<uint8_t> work(DibPictureBytes(request.width, request.height));
  // Trimmed to one frame; WriteTransition has already checked that both spans hold at least that
  // many bytes.
  const std::span<const uint8_t> previous = request.previous.first(work.size());
  const std::span<const uint8_t> next = request.next.first(work.size());
  float factor = 0.93333334f;
  for (int i = 0; i < counts.firstFrames; ++i) {
    FadeBytes(previous, factor, work);
    if (!out.Frame(work.data())) return false;
    factor -= 0.06666667f;
    // Clamped so float steps never give a negative factor. With 12 darkening frames (25 fps) the
    // factor ends near 3/15.
    if (factor < 0.0f) factor = 0.0f;
  }
  factor = 0.0f;
  for (int i = 0; i < counts.secondFrames; ++i) {
    FadeBytes(next, factor, work);
    if (!out.Frame(work.data())) return false;
    factor += 0.06666667f;
    if (factor > 1.0f) factor = 1.0f;
  }
  return true;
}

// Cross-dissolve: P's weight falls by 1/30 a frame from 29/30.
bool WriteDissolve(const TransitionRequest& request, const TransitionCounts& counts, CInterleavedOutput& out) {
  std::vector<uint8_t> work(DibPictureBytes(request.width, request.height));
  const std::span<const uint8_t> previous = request.previous.first(work.size());
  const std::span<const uint8_t> next = request.next.first(work.size());
  float weight = 0.96666664f;
  for (int i = 0; i < counts.firstFrames; ++i) {
    DissolveBytes(previous, next, weight, work);
    if (!out.Frame(work.data())) return false;
    weight -= 0.033333335f;
    if (weight < 0.0f) weight = 0.0f;
  }
  return true;
}

// The sweep: a frame after every full group of g steps, then the picture of
// the last position (N when there is none) up to M frames.
bool WriteSweep(const TransitionRequest& request, const TransitionCounts& counts, CInterleavedOutput& out) {
  CTransitionStepper stepper(request.id, request.width, request.height, request.previous, request.next);
  const int positions = stepper.Positions();
  // Uses the same M as CountTransition, so the loop writes positions / g frames, matching
  // firstFrames. With K = 0, g is 1 and the loop writes nothing.
  const int group = TransitionGroup(positions, counts.Frames());
  for (int step = 1; step <= positions; ++step) {
    stepper.Advance();
    if (step % group != 0) continue;
    stepper.Build();
    if (!out.Frame(stepper.Picture().data())) return false;
  }
  // When K is not a multiple of g, the last steps wrote no frame, so the final position is built
  // here for the padding. With 145 positions and g = 6, the loop last built 144 and this builds
  // 145.
  if (positions % group != 0) stepper.Build();
  // When K is 0, firstFrames is 0 and all M padding frames show N unchanged.
  const uint8_t* last = positions > 0 ? stepper.Picture().data() : request.next.data();
  for (int i = 0; i < counts.secondFrames; ++i) {
    if (!out.Frame(last)) return false;
  }
  return true;
}

// The period, the size and the length are ones a transition is built for.
bool BuildableTransition(const TransitionRequest& request) {
  // The side limit keeps a frame under 24576 × 8192 bytes, within the uint32_t size
  // CInterleavedOutput passes to the sink.
  return request.microSecPerFrame != 0 && request.width > 0 && request.height > 0 &&
         request.width <= kMaxTransitionSide && request.height <= kMaxTransitionSide &&
         request.lengthSeconds <= kMaxTransitionSeconds;
}

TransitionCounts CountRequest(const TransitionRequest& request) {
  return CountTransition(request.id, request.width, request.height, request.microSecPerFrame, request.lengthSeconds);
}

}  // namespace

int TransitionSilentBlocks(const TransitionRequest& request) {
  // The same checks and counts as WriteTransition, minus the picture-size check.
  return BuildableTransition(request) ? CountRequest(request).silentBlocks : 0;
}

bool WriteTransition(const TransitionRequest& request, ITransitionSink& sink) {
  if (!BuildableTransition(request)) return false;
  const size_t frameBytes = DibPictureBytes(request.width, request.height);
  if (request.previous.size() < frameBytes || request.next.size() < frameBytes) return false;
  const TransitionCounts counts = CountRequest(request);
  CInterleavedOutput out(sink, SilenceInterleave(counts.Frames(), counts.silentBlocks, request.microSecPerFrame),
                         frameBytes);
  bool written = true;
  if (request.id == kTransitionFadeThroughDark) {
    written = WriteFade(request, counts, out);
  } else if (request.id == kTransitionDissolve) {
    written = WriteDissolve(request, counts, out);
  } else if (IsGeometricTransition(request.id) && counts.Frames() > 0) {
    written = WriteSweep(request, counts, out);
  }
  // Finish runs only after the writer succeeded, so no further block is tried after a sink
  // failure.
  return written && out.Finish();
}
