/*
 * Builds the lecture recording's output path. A default name is formed from the folder and the
 * local time, and if that file exists, the first free variant with " (n)" added is used instead.
 */
#include "drovi/pages/lecture/lecture_output_name.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

// The year and month are converted from tm, with 1900 and 1 added. The fields are not zero-padded,
// and the folder is joined with no separator, so it must end with one.
std::string LectureDefaultOutputName(const std::string& folder, const std::tm& local) {
  char name[256];
  std::snprintf(name, sizeof name, "[DLECTURE]%d년%d월%d일%d시%d분%d초.avi", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return folder + name;
}

// For example, if "a/b.avi" exists the result is "a/b (2).avi", then "a/b (3).avi", and so on,
// counting up until a name is free.
std::string UnusedOutputName(const std::string& path) {
  auto taken = [](const std::string& candidate) {
    // A folder that cannot be read counts as free: making the file then fails
    // and the engine says why.
    std::error_code error;
    return std::filesystem::exists(std::filesystem::u8path(candidate), error);
  };
  if (!taken(path)) return path;
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  // A dot counts only when it comes after the last slash, so "x.y/name" gets "x.y/name (2)".
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  const std::string stem = hasExtension ? path.substr(0, dot) : path;
  const std::string extension = hasExtension ? path.substr(dot) : std::string();
  for (int number = 2;; ++number) {
    const std::string candidate = stem + " (" + std::to_string(number) + ")" + extension;
    if (!taken(candidate)) return candidate;
  }
}

std::string NewLectureOutputName(const std::string& folder) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r converts the current time to local calendar fields.
  localtime_r(&now, &local);
  return UnusedOutputName(LectureDefaultOutputName(folder, local));
}
