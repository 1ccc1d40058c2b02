#pragma once
// How a recording ended, as the movie-recording page reports it, and the
// result file of a conversion handed over by the timeline editor: one line,
// the new movie's path, or an empty line when no movie was made.
#include <cstdint>
#include <string>

enum class ERecordingOutcome {
  kConverted,  // frames and sound were written
  kNoFrames,   // no frame was queued or written: the conversion error dialog
  kFailed,     // the composer failed (ErrorText): output not writable, disk full, ...
};

// What the page reads from the composer once it has stopped.
struct RecordingSummary {
  bool recorded = false;  // there was a composer
  bool hasError = false;
  std::string errorText;
  std::int64_t framesQueued = 0;
  std::int64_t framesWritten = 0;
  std::int64_t blocksWritten = 0;
  std::int64_t framesCompressed = 0;
  std::int64_t soundBlocksMixed = 0;
  std::int64_t musicBlocks = 0;
};

ERecordingOutcome DecideRecordingOutcome(const RecordingSummary& summary);

// "%s\n" with the output path for a converted movie; "\n" otherwise.
std::string HandOverResultLine(ERecordingOutcome outcome, const std::string& outputPath);

// "makemovie.tmp" in the suite's temporary folder.
std::string HandOverResultPath();
// Writes the result file whole (temporary name, then rename), so the polling
// editor never reads half a line. False when it could not be written.
bool WriteHandOverResult(const std::string& line);
