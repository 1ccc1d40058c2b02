#pragma once
// A copy of a large buffer (a whole picture) that the program keeps but does
// not read again soon: the stores go around the cache where the processor
// allows it, so the copy neither reads the destination in first nor pushes
// out the data the caller works on next (an encoder's working set). The bytes
// copied are the same as memcpy's.
#include <cstddef>
#include <cstdint>

void StreamingCopy(uint8_t* destination, const uint8_t* source, size_t size);
