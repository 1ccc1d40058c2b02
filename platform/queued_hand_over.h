#pragma once
// Qt hands a queued call from the posting thread to the receiving one under
// its own locks, which ThreadSanitizer cannot see (Qt is not built with it),
// so every capture of a queued lambda would read as a race. A
// CQueuedHandOver captured last in the lambda (after everything it carries)
// tells the sanitizer what Qt guarantees: what the posting thread wrote
// before the call was made is seen by the thread that runs it, or drops it.
// Call Arrived() first in the lambda's body. Without the sanitizer it is an
// empty object that does nothing.
class CQueuedHandOver {
 public:
  CQueuedHandOver() { Posted(); }
  CQueuedHandOver(const CQueuedHandOver&) { Posted(); }
  CQueuedHandOver(CQueuedHandOver&&) noexcept { Posted(); }
  CQueuedHandOver& operator=(const CQueuedHandOver&) = delete;
  ~CQueuedHandOver() { Arrived(); }

  void Arrived() const;

  // The way back for a caller that waits: the receiving thread calls
  // HandBack(token) when done, the waiting thread TakeBack(token) after.
  static void HandBack(const void* token);
  static void TakeBack(const void* token);

 private:
  static void Posted();
};
