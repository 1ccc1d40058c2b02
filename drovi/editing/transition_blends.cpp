#include "drovi/editing/transition_blends.h"

#include <algorithm>

// Plain loops of single-precision products: the compiler turns them into
// vector code that gives the same bytes as the scalar definition, with a
// wider version for processors that have AVX2 (the same IEEE products and
// truncations, so the same bytes).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define ORVANTA_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define ORVANTA_VECTOR_CLONES
#endif

ORVANTA_VECTOR_CLONES void FadeBytes(std::span<const uint8_t> source, float factor, std::span<uint8_t> out) {
  const size_t n = std::min(source.size(), out.size());
  const uint8_t* from = source.data();
  uint8_t* to = out.data();
  for (size_t i = 0; i < n; ++i) to[i] = static_cast<uint8_t>(static_cast<int>(static_cast<float>(from[i]) * factor));
}

ORVANTA_VECTOR_CLONES void DissolveBytes(std::span<const uint8_t> previous, std::span<const uint8_t> next, float weight,
                   std::span<uint8_t> out) {
  const float nextWeight = 1.0f - weight;
  const size_t n = std::min({previous.size(), next.size(), out.size()});
  const uint8_t* p = previous.data();
  const uint8_t* q = next.data();
  uint8_t* to = out.data();
  for (size_t i = 0; i < n; ++i) {
    const int sum = static_cast<int>(static_cast<float>(q[i]) * nextWeight) +
                    static_cast<int>(static_cast<float>(p[i]) * weight);
    to[i] = static_cast<uint8_t>(std::min(sum, 255));
  }
}
