#pragma once
// A bounded queue between threads. Every wait ends when the queue is closed or
// the caller's stop token is triggered, so no thread can hang on a queue that
// nobody will ever fill again.
//
// A stream of items need not cost a sleep and a wake-up per item:
// - a producer that found the queue full sleeps until the consumer has taken
//   it down to its refill mark (or it is closed, cleared or the producer
//   stopped), then fills it again in one go;
// - the consumer can wait for a batch (WaitForItems) and is woken once the
//   batch is there, not on every item on the way;
// - nobody is notified while nobody waits.
// Any number of producers and consumers.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <stop_token>

template <typename T>
class CLockedQueue {
 public:
  // refill: a producer waiting for room is woken once the queue holds this
  // many items or fewer (at most capacity - 1, the default: woken as soon as
  // there is room).
  explicit CLockedQueue(std::size_t capacity = static_cast<std::size_t>(-1),
                        std::size_t refill = static_cast<std::size_t>(-1))
      : m_capacity(capacity), m_refill(capacity == 0 ? 0 : std::min(refill, capacity - 1)) {}

  // Appends when there is room; false when the queue is full or closed.
  bool TryPush(T item) {
    std::unique_lock lock(m_mutex);
    if (m_closed || m_items.size() >= m_capacity) return false;
    Append(std::move(item), lock);
    return true;
  }

  // Appends, waiting for room; false when stopped or closed first.
  bool Push(T item, std::stop_token stop = {}) {
    std::unique_lock lock(m_mutex);
    if (!m_closed && m_items.size() >= m_capacity) {
      ++m_producersWaiting;
      m_room.wait(lock, stop, [&] { return m_closed || m_items.size() <= m_refill; });
      --m_producersWaiting;
    }
    if (m_closed || m_items.size() >= m_capacity) return false;
    Append(std::move(item), lock);
    return true;
  }

  // Waits until count items (at most the capacity) are queued; false when
  // the queue was closed or the caller stopped first (the items that came
  // may still be taken).
  bool WaitForItems(std::size_t count, std::stop_token stop = {}) {
    count = std::min(count, m_capacity);
    std::unique_lock lock(m_mutex);
    return WaitFor(lock, count, stop) && m_items.size() >= count;
  }

  // Takes the oldest item, waiting for one; empty when stopped, or closed and drained.
  std::optional<T> Pop(std::stop_token stop = {}) {
    std::unique_lock lock(m_mutex);
    if (!WaitFor(lock, 1, stop)) return std::nullopt;
    return TakeFront(lock);
  }

  // As Pop, but gives up after the timeout.
  template <typename Rep, typename Period>
  std::optional<T> PopFor(std::chrono::duration<Rep, Period> timeout, std::stop_token stop = {}) {
    std::unique_lock lock(m_mutex);
    AddConsumerWaiting(1);
    const bool ready = m_ready.wait_for(lock, stop, timeout, [&] { return m_closed || !m_items.empty(); });
    --m_consumersWaiting;
    if (!ready) return std::nullopt;
    return TakeFront(lock);
  }

  std::optional<T> TryPop() {
    std::unique_lock lock(m_mutex);
    return TakeFront(lock);
  }

  // Wakes every waiter; later pushes fail, pops drain what is left.
  void Close() {
    {
      std::lock_guard lock(m_mutex);
      m_closed = true;
    }
    m_ready.notify_all();
    m_room.notify_all();
  }

  void Clear() {
    {
      std::lock_guard lock(m_mutex);
      m_items.clear();
    }
    m_room.notify_all();
  }

  std::size_t Size() const {
    std::lock_guard lock(m_mutex);
    return m_items.size();
  }

  bool IsClosed() const {
    std::lock_guard lock(m_mutex);
    return m_closed;
  }

 private:
  // True once count items are there or the queue is closed; false when stopped.
  bool WaitFor(std::unique_lock<std::mutex>& lock, std::size_t count, std::stop_token stop) {
    if (m_closed || m_items.size() >= count) return true;
    AddConsumerWaiting(count);
    const bool ready = m_ready.wait(lock, stop, [&] { return m_closed || m_items.size() >= count; });
    --m_consumersWaiting;
    return ready;
  }

  // With several consumers waiting, a push wakes them once the smallest
  // count any of them waits for is there: one that waits for a batch never
  // keeps one that waits for a single item asleep.
  void AddConsumerWaiting(std::size_t count) {
    m_wanted = m_consumersWaiting++ == 0 ? count : std::min(m_wanted, count);
  }

  void Append(T item, std::unique_lock<std::mutex>& lock) {
    m_items.push_back(std::move(item));
    const bool wake = m_consumersWaiting > 0 && m_items.size() >= m_wanted;
    lock.unlock();
    if (wake) m_ready.notify_all();
  }

  std::optional<T> TakeFront(std::unique_lock<std::mutex>& lock) {
    if (m_items.empty()) return std::nullopt;
    std::optional<T> item(std::move(m_items.front()));
    m_items.pop_front();
    const bool wake = m_producersWaiting > 0 && m_items.size() <= m_refill;
    lock.unlock();
    if (wake) m_room.notify_all();
    return item;
  }

  const std::size_t m_capacity;
  const std::size_t m_refill;
  mutable std::mutex m_mutex;
  std::condition_variable_any m_ready;
  std::condition_variable_any m_room;
  std::deque<T> m_items;
  std::size_t m_wanted = 1;
  int m_consumersWaiting = 0;
  int m_producersWaiting = 0;
  bool m_closed = false;
};
