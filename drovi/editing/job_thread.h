#pragma once
// One background job on its own joined thread: the state it is in, the
// Korean reason of a failure, a cancel that only asks the body to stop, and a
// call when the body has ended. The jobs of the editing side and the AVI
// repair run on it. A job object keeps its CJobThread as its last member, so
// the thread is joined before anything the body uses goes away.
#include <atomic>
#include <functional>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

enum class EJobState { kIdle, kRunning, kDone, kFailed, kCancelled };

// How a body ended: kDone, kFailed (with the reason) or kCancelled.
struct JobResult {
  EJobState state = EJobState::kDone;
  std::string error;
};

class CJobThread {
 public:
  using Body = std::function<JobResult(std::stop_token stop)>;
  using EndedCallback = std::function<void()>;

  CJobThread() = default;
  // Cancels a running body and waits for it.
  ~CJobThread();
  CJobThread(const CJobThread&) = delete;
  CJobThread& operator=(const CJobThread&) = delete;

  // Runs body on a new thread; ended is called on that thread once the state
  // and the reason are set (the last thing the thread does). Refused when a
  // body ran or was refused already.
  bool Start(Body body, EndedCallback ended = {});
  // Ends the job before it starts: state kFailed with the reason.
  void Refuse(std::string error);
  // Asks the body to stop; its state becomes what the body returns.
  void Cancel();
  // Waits for the body's thread to end (joins it).
  void Wait();

  EJobState State() const { return m_state; }
  bool IsRunning() const { return m_state == EJobState::kRunning; }
  bool IsFinished() const;
  bool IsCancelRequested() const;
  std::string ErrorText() const;

 private:
  void Finish(JobResult result);

  std::atomic<EJobState> m_state{EJobState::kIdle};
  mutable std::mutex m_mutex;
  std::string m_error;
  std::jthread m_thread;
};
