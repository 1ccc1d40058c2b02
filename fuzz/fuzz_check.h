#pragma once
// The fuzz targets' assertion: a broken property ends the run at once, so
// libFuzzer keeps the input that broke it.
#include <cstdlib>

inline void Check(bool condition) {
  if (!condition) std::abort();
}
