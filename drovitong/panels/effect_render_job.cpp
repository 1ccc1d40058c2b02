/*
 * Runs an effect render on a worker thread under a progress window. Start resets the job's state
 * and launches Run on a jthread. Run creates the block file, renders and writes each frame in
 * order, publishes the file, and records the outcome and path through Finish under m_resultMutex.
 * End and Path read those from the UI thread under the same mutex. RenderEffectBlock starts a job,
 * shows the window modally, joins the worker and turns the outcome into a path or nothing.
 */
#include "drovitong/panels/effect_render_job.h"

#include <cstdio>
#include <vector>

#include "drovitong/dialogs/progress_wnd.h"
#include "drovitong/panels/effect_block_file.h"
#include "drovitong/timeline/block_object.h"
#include "drovitong/timeline/frame_form.h"
#include "drovitong/timeline/object_message.h"

namespace {

std::mutex g_hookMutex;
// One hook for the whole process, called after each written frame. Run copies it under the mutex,
// so it can be replaced while a job runs.
std::function<void(CEffectRenderJob&, int)> g_frameHook;  // under g_hookMutex

int FrameCount(const EffectRenderRequest& request) {
  return request.side == EEffectSide::kStart ? StartEffectFrameCount(request.effect, request.fps)
                                             : EndEffectFrameCount(request.effect, request.fps);
}

bool RenderFrame(const EffectRenderRequest& request, int k, std::vector<std::uint8_t>& frame) {
  return request.side == EEffectSide::kStart
             ? RenderStartEffectFrame(request.effect, k, request.fps, request.pictures, frame)
             : RenderEndEffectFrame(request.effect, k, request.fps, request.pictures, frame);
}

}  // namespace

void CEffectRenderJob::SetFrameHookForTesting(std::function<void(CEffectRenderJob&, int)> hook) {
  std::lock_guard lock(g_hookMutex);
  g_frameHook = std::move(hook);
}

void CEffectRenderJob::Start(EffectRenderRequest request) {
  // Any earlier worker is stopped and joined before the request is replaced, since the worker
  // reads m_request.
  Stop();
  m_request = std::move(request);
  m_done = 0;
  m_total = FrameCount(m_request);
  {
    std::lock_guard lock(m_resultMutex);
    m_end = EEffectRenderEnd::kRunning;
    m_path.clear();
  }
  m_finished = false;
  // Each start gets a fresh stop source; a stop requested on the previous run would otherwise end
  // this one at once.
  m_stop = std::stop_source();
  m_worker = std::jthread([this, stop = m_stop.get_token()] {
    Run(stop, m_request);
    // m_finished becomes true only after Run has recorded its outcome through Finish.
    m_finished = true;
  });
}

void CEffectRenderJob::Stop() {
  m_stop.request_stop();
  Wait();
}

void CEffectRenderJob::Wait() {
  if (m_worker.joinable()) m_worker.join();
}

void CEffectRenderJob::Finish(EEffectRenderEnd end, std::string path) {
  std::lock_guard lock(m_resultMutex);
  m_end = end;
  m_path = std::move(path);
}

void CEffectRenderJob::Run(std::stop_token stop, const EffectRenderRequest& request) {
  const int frames = m_total.load();
  const EffectPictures& pictures = request.pictures;
  CEffectBlockFile file;
  if (frames <= 0 || !file.Create(request.pictureFolder, frames, pictures.width, pictures.height)) {
    // A failure still passes the file's path, which the error message names.
    Finish(EEffectRenderEnd::kFailed, file.Path());
    return;
  }
  std::vector<std::uint8_t> frame(FrameFormBytes(pictures.width, pictures.height));
  for (int k = 0; k < frames; ++k) {
    // Stop is tested before each frame, so a stop ends the job between frames and never in the
    // middle of a write.
    if (stop.stop_requested()) {
      Finish(EEffectRenderEnd::kStopped, {});
      return;
    }
    if (!RenderFrame(request, k, frame) || !file.WriteFrame(frame)) {
      Finish(EEffectRenderEnd::kFailed, file.Path());
      return;
    }
    // m_done counts the frames written, 1 … frames, for the progress shown.
    m_done = k + 1;
    std::function<void(CEffectRenderJob&, int)> hook;
    {
      std::lock_guard lock(g_hookMutex);
      hook = g_frameHook;
    }
    // The hook runs outside the mutex, so it may call SetFrameHookForTesting itself.
    if (hook) hook(*this, k);
  }
  // A stop after the last frame still leaves the file unpublished.
  if (stop.stop_requested()) {
    Finish(EEffectRenderEnd::kStopped, {});
    return;
  }
  if (!file.Publish()) {
    Finish(EEffectRenderEnd::kFailed, file.Path());
    return;
  }
  // Only this path reports kMade, after a successful publish.
  Finish(EEffectRenderEnd::kMade, file.Path());
}

EEffectRenderEnd CEffectRenderJob::End() const {
  std::lock_guard lock(m_resultMutex);
  return m_end;
}

std::string CEffectRenderJob::Path() const {
  std::lock_guard lock(m_resultMutex);
  return m_path;
}

std::optional<std::string> RenderEffectBlock(EffectRenderRequest request, QWidget* parent) {
  CEffectRenderJob job;
  job.Start(std::move(request));
  {
    CProgressWnd window(job, parent);
    window.exec();
  }
  // Closing the window asked for a stop; the job ends between frames.
  job.Wait();
  // A stop asked for after the last picture still wins: the block goes.
  if (job.StopRequested() && job.End() == EEffectRenderEnd::kMade) {
    std::remove(job.Path().c_str());
    return std::nullopt;
  }
  switch (job.End()) {
    case EEffectRenderEnd::kMade:
      return job.Path();
    case EEffectRenderEnd::kFailed:
      // Failures show the file error with the path. A stopped job, or any other end, returns
      // nothing without a message.
      ShowObjectMessage(CBlockObject::kFileErrorFormat, job.Path());
      return std::nullopt;
    default:
      return std::nullopt;
  }
}
