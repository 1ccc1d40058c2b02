/*
 * Builds a recording's names and text: a time-stamped default name, the caption path beside a
 * movie, and the conversion message.
 */
#include "drovi/recording/movie_record_names.h"

#include <cstdio>

std::string DefaultOutputName(const std::string& folder, const std::tm& local) {
  char name[256];
  // tm counts years from 1900 and months from 0, hence the offsets. A name over 255 bytes is cut
  // short.
  std::snprintf(name, sizeof name, "[DROVI]%d년%d월%d일%d시%d분%d초.avi", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return folder + name;
}

std::string DefaultOutputName(const std::string& folder) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return DefaultOutputName(folder, local);
}

std::string SubtitlePathFor(const std::string& moviePath) {
  const std::size_t slash = moviePath.rfind('/');
  const std::size_t dot = moviePath.rfind('.');
  // A dot before the last slash belongs to a folder, so "a.b/clip" becomes "a.b/clip.smi".
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExtension ? moviePath.substr(0, dot) : moviePath) + ".smi";
}

std::string ConvertedText(const std::string& outputPath) { return outputPath + " 파일로 변환되었습니다."; }
