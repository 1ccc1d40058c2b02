#pragma once
// Turns a movie made by the suite into a web movie (QMV): the movie's chunks
// copied as they are into sound and video records behind the header,
// ordered by PlanQmvInterleave. The movie is opened index-only (no decoder
// is needed); every chunk must match its index entry and lie inside the
// file. The QMV is written to a temporary file beside the output and renamed
// only when it is complete, so a failure or a cancel leaves no output and an
// earlier file of that name unchanged.
#include <atomic>
#include <cstdint>
#include <string>

// kSameFile: the output names the source itself (under any name); nothing
// is read or written.
enum class EQmvConversion { kDone, kNotOwnMovie, kReadFailed, kWriteFailed, kCancelled, kSameFile };

// The Korean message for a failed conversion; empty for kDone and kCancelled.
const char* QmvConversionMessage(EQmvConversion result);

// Read by another thread while a conversion runs.
struct QmvConversionProgress {
  std::atomic<std::uint32_t> soundWritten{0};
  std::atomic<std::uint32_t> soundChunks{0};
};

// Checks cancel before every record.
EQmvConversion ConvertToQmv(const std::string& sourcePath, const std::string& outputPath,
                            const std::atomic<bool>& cancel, QmvConversionProgress& progress);
