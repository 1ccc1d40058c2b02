#pragma once
// Counts the producer calls inside the composer so that it is never destroyed
// under one: Close refuses new calls and waits until those inside have left.
#include <condition_variable>
#include <mutex>

class CMovieComposerInputGate {
 public:
  class CPass {
   public:
    explicit CPass(CMovieComposerInputGate& gate) : m_gate(gate), m_open(gate.Enter()) {}
    ~CPass() {
      if (m_open) m_gate.Leave();
    }
    CPass(const CPass&) = delete;
    CPass& operator=(const CPass&) = delete;
    explicit operator bool() const { return m_open; }

   private:
    CMovieComposerInputGate& m_gate;
    bool m_open;
  };

  void Close() {
    std::unique_lock lock(m_mutex);
    m_closed = true;
    m_left.wait(lock, [&] { return m_inside == 0; });
  }

 private:
  bool Enter() {
    std::lock_guard lock(m_mutex);
    if (m_closed) return false;
    ++m_inside;
    return true;
  }
  void Leave() {
    std::lock_guard lock(m_mutex);
    if (--m_inside == 0) m_left.notify_all();
  }

  std::mutex m_mutex;
  std::condition_variable m_left;
  int m_inside = 0;
  bool m_closed = false;
};
