#include "media/streaming_copy.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

void StreamingCopy(uint8_t* destination, const uint8_t* source, size_t size) {
#if defined(__SSE2__)
  // Streaming stores need 16-byte aligned addresses: the unaligned head and
  // the short tail go through memcpy.
  const size_t head = std::min(size, (16 - reinterpret_cast<uintptr_t>(destination) % 16) % 16);
  std::memcpy(destination, source, head);
  size_t done = head;
  for (; done + 64 <= size; done += 64) {
    const auto* from = reinterpret_cast<const __m128i*>(source + done);
    auto* to = reinterpret_cast<__m128i*>(destination + done);
    const __m128i a = _mm_loadu_si128(from);
    const __m128i b = _mm_loadu_si128(from + 1);
    const __m128i c = _mm_loadu_si128(from + 2);
    const __m128i d = _mm_loadu_si128(from + 3);
    _mm_stream_si128(to, a);
    _mm_stream_si128(to + 1, b);
    _mm_stream_si128(to + 2, c);
    _mm_stream_si128(to + 3, d);
  }
  // Streaming stores are weakly ordered: fence them before the buffer is
  // read or handed on.
  _mm_sfence();
  std::memcpy(destination + done, source + done, size - done);
#else
  std::memcpy(destination, source, size);
#endif
}
