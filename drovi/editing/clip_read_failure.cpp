/*
 * Tells a lost chunk from a damaged one: a non-empty Korean reason means lost.
 */
#include "drovi/editing/clip_read_failure.h"

#include <filesystem>

#include "drovi/editing/editing_job.h"

std::string ClipReadFailure(const std::string& path, uint64_t plannedBytes, uint64_t chunkEnd, int readError) {
  if (readError != 0) return std::string(CEditingJob::kClipUnreadableText) + "\n" + path;
  std::error_code error;
  const uint64_t now = std::filesystem::file_size(path, error);
  if (error) return std::string(CEditingJob::kClipUnreadableText) + "\n" + path;
  // E.g. planned 10000 bytes, chunk ending at 9000, file now 8000: the file was cut.
  if (now < plannedBytes && now < chunkEnd) return std::string(kClipCutShortText) + "\n" + path;
  return {};
}
