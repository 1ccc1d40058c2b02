#include "platform/queued_hand_over.h"

#if defined(__SANITIZE_THREAD__)
#define ORVANTA_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ORVANTA_TSAN 1
#endif
#endif

#ifdef ORVANTA_TSAN
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

namespace {

// One address for every queued call: a call posted before another runs
// before it on the same thread, so joining them loses nothing of Qt's order.
char g_queue;

void Release([[maybe_unused]] const void* address) {
#ifdef ORVANTA_TSAN
  __tsan_release(const_cast<void*>(address));
#endif
}

void Acquire([[maybe_unused]] const void* address) {
#ifdef ORVANTA_TSAN
  __tsan_acquire(const_cast<void*>(address));
#endif
}

}  // namespace

void CQueuedHandOver::Posted() { Release(&g_queue); }
void CQueuedHandOver::Arrived() const { Acquire(&g_queue); }
void CQueuedHandOver::HandBack(const void* token) { Release(token); }
void CQueuedHandOver::TakeBack(const void* token) { Acquire(token); }
