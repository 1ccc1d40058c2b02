#pragma once
// Wakes the player's threads when a web movie's index has grown or finished:
// the indexing thread calls Notify after it appends nodes and after it ends,
// and a starved thread waits for its condition without polling.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stop_token>

class CQmvIndexGrowth {
 public:
  void Notify();
  // Returns when ready() holds (checked at once and after every Notify) or
  // stop is requested; true when ready() held.
  bool WaitUntil(const std::function<bool()>& ready, std::stop_token stop);

 private:
  std::mutex m_mutex;
  std::condition_variable_any m_changed;
};
