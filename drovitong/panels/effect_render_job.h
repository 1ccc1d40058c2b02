#pragma once
// The middle of a rendered effect, off the UI thread: from copies of the
// pictures taken on the UI thread, one joined worker renders the effect's
// frames into a new block file (a temporary file, renamed when whole) and
// publishes its progress for window 142. A stop ends it between frames.
// The document is never touched here; the UI thread puts the finished
// block in afterwards, so a failure or a stop leaves the document and the
// picture folder as they were.
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>

#include "drovitong/dialogs/progress_job.h"
#include "drovitong/panels/effect_renderer.h"

class QWidget;

enum class EEffectSide { kStart, kEnd };

struct EffectRenderRequest {
  EEffectSide side = EEffectSide::kStart;
  int effect = 0;
  int fps = 0;
  EffectPictures pictures;
  std::string pictureFolder;
};

// How a job ended: the block made, a failure (its message kept) or stopped.
enum class EEffectRenderEnd { kRunning, kMade, kFailed, kStopped };

class CEffectRenderJob : public IProgressJob {
 public:
  CEffectRenderJob() = default;
  ~CEffectRenderJob() override { Stop(); }
  CEffectRenderJob(const CEffectRenderJob&) = delete;
  CEffectRenderJob& operator=(const CEffectRenderJob&) = delete;

  void Start(EffectRenderRequest request);
  // Asks the worker to stop and joins it.
  void Stop();
  // Joins the worker.
  void Wait();

  int Done() const override { return m_done.load(); }
  int Total() const override { return m_total.load(); }
  bool Finished() const override { return m_finished.load(); }
  void RequestStop() override { m_stop.request_stop(); }
  bool StopRequested() const { return m_stop.stop_requested(); }

  // After the worker ended: how, and the made block's path (kMade) or the
  // file the failure names (kFailed).
  EEffectRenderEnd End() const;
  std::string Path() const;

  // For tests: runs on the worker after each frame is written.
  static void SetFrameHookForTesting(std::function<void(CEffectRenderJob&, int frame)> hook);

 private:
  void Run(std::stop_token stop, const EffectRenderRequest& request);
  void Finish(EEffectRenderEnd end, std::string path);

  std::atomic<int> m_done{0};
  std::atomic<int> m_total{0};
  std::atomic<bool> m_finished{true};
  mutable std::mutex m_resultMutex;
  EEffectRenderEnd m_end = EEffectRenderEnd::kRunning;  // under m_resultMutex
  std::string m_path;                                  // under m_resultMutex
  EffectRenderRequest m_request;  // the worker's; left alone while it runs
  // Made before the worker starts and only asked afterwards, so any thread
  // may stop the worker while m_worker itself is being assigned.
  std::stop_source m_stop;
  std::jthread m_worker;
};

// On the UI thread: runs the job under the progress window over parent
// until it has ended. The made block's path, or nothing: a failure has
// shown its message, a stop shows none.
std::optional<std::string> RenderEffectBlock(EffectRenderRequest request, QWidget* parent);
