#pragma once
// A bounded queue between threads. Every wait ends when the queue is closed or
// the caller's stop token is triggered, so no thread can hang on a queue that
// nobody will ever fill again.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <stop_token>

template <typename T>
class CLockedQueue {
 public:
  explicit CLockedQueue(size_t capacity = static_cast<size_t>(-1)) : m_capacity(capacity) {}

  // Appends when there is room; false when the queue is full or closed (the
  // caller counts the drop).
  bool TryPush(T item) {
    {
      std::lock_guard lock(m_mutex);
      if (m_closed || m_items.size() >= m_capacity) return false;
      m_items.push_back(std::move(item));
    }
    m_notEmpty.notify_one();
    return true;
  }

  // Appends, waiting for room; false when stopped or closed first.
  bool Push(T item, std::stop_token stop = {}) {
    {
      std::unique_lock lock(m_mutex);
      if (!m_notFull.wait(lock, stop, [&] { return m_closed || m_items.size() < m_capacity; }) ||
          m_closed)
        return false;
      m_items.push_back(std::move(item));
    }
    m_notEmpty.notify_one();
    return true;
  }

  // Takes the oldest item, waiting for one; empty when stopped, or closed and drained.
  std::optional<T> Pop(std::stop_token stop = {}) {
    std::unique_lock lock(m_mutex);
    if (!m_notEmpty.wait(lock, stop, [&] { return m_closed || !m_items.empty(); })) return std::nullopt;
    return TakeFront(lock);
  }

  // As Pop, but gives up after the timeout.
  template <typename Rep, typename Period>
  std::optional<T> PopFor(std::chrono::duration<Rep, Period> timeout, std::stop_token stop = {}) {
    std::unique_lock lock(m_mutex);
    if (!m_notEmpty.wait_for(lock, stop, timeout, [&] { return m_closed || !m_items.empty(); }))
      return std::nullopt;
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
    m_notEmpty.notify_all();
    m_notFull.notify_all();
  }

  void Clear() {
    {
      std::lock_guard lock(m_mutex);
      m_items.clear();
    }
    m_notFull.notify_all();
  }

  size_t Size() const {
    std::lock_guard lock(m_mutex);
    return m_items.size();
  }

  bool IsClosed() const {
    std::lock_guard lock(m_mutex);
    return m_closed;
  }

 private:
  std::optional<T> TakeFront(std::unique_lock<std::mutex>& lock) {
    if (m_items.empty()) return std::nullopt;
    std::optional<T> item(std::move(m_items.front()));
    m_items.pop_front();
    lock.unlock();
    m_notFull.notify_one();
    return item;
  }

  const size_t m_capacity;
  mutable std::mutex m_mutex;
  std::condition_variable_any m_notEmpty;
  std::condition_variable_any m_notFull;
  std::deque<T> m_items;
  bool m_closed = false;
};
