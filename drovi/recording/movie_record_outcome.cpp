/*
 * Maps the composer's final counts to an outcome, and writes the one-line result file for the
 * editor.
 */
#include "drovi/recording/movie_record_outcome.h"

#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "platform/product.h"

ERecordingOutcome DecideRecordingOutcome(const RecordingSummary& summary) {
  if (summary.hasError) return ERecordingOutcome::kFailed;
  // An error wins over the counts. Otherwise no composer, or a zero count of frames queued, frames
  // written or blocks written, means no movie was made.
  if (!summary.recorded || summary.framesQueued <= 0 || summary.framesWritten <= 0 || summary.blocksWritten <= 0)
    return ERecordingOutcome::kNoFrames;
  return ERecordingOutcome::kConverted;
}

std::string HandOverResultLine(ERecordingOutcome outcome, const std::string& outputPath) {
  return (outcome == ERecordingOutcome::kConverted ? outputPath : std::string()) + "\n";
}

std::string HandOverResultPath() {
  const std::string temp = paths::TempFolder();
  return temp.empty() ? std::string() : temp + kResultFileName;
}

bool WriteHandOverResult(const std::string& line) {
  const std::string path = HandOverResultPath();
  return !path.empty() && WriteFileAtomically(path, line);
}
