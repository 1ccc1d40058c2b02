#pragma once
// The lecture recorder's output names: the time-stamped default and a name
// that takes no existing file's place.
#include <ctime>
#include <string>

// "%s[DLECTURE]%d년%d월%d일%d시%d분%d초.avi" with the folder and the local
// time's year, month, day, hour, minute and second.
std::string LectureDefaultOutputName(const std::string& folder, const std::tm& local);
// path when no file has it, else the first of "name (2).avi", "name (3).avi"
// … that none has (the number goes before the extension).
std::string UnusedOutputName(const std::string& path);
// The default for the current local time, made unused.
std::string NewLectureOutputName(const std::string& folder);
