#pragma once
// Names the movie-recording page makes: the time-stamped output name and the
// caption file that belongs to a movie.
#include <ctime>
#include <string>

// "%s[DROVI]%d년%d월%d일%d시%d분%d초.avi" with the folder and the local time's
// year, month, day, hour, minute and second.
std::string DefaultOutputName(const std::string& folder, const std::tm& local);
// The same for the current local time.
std::string DefaultOutputName(const std::string& folder);

// The SAMI file of the same name: the text after the file name's last "." is
// replaced by "smi" ("clip.mpeg" → "clip.smi"); a name without "." gets ".smi".
std::string SubtitlePathFor(const std::string& moviePath);

// "%s 파일로 변환되었습니다." with the output path.
std::string ConvertedText(const std::string& outputPath);
