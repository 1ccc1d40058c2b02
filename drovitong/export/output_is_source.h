#pragma once
// A movie is never written over a file it is made from: the export over a
// movie, sound or picture its project uses, the web movie over its source
// AVI. Files are compared as files (device and inode), not by spelling.
#include <string>

class CTongProject;

inline constexpr const char* kOutputIsSourceText = "원본 파일에는 쓸 수 없습니다. 다른 이름을 고르세요.";

// True when outputPath names a file one of the project's objects is read from.
bool OutputIsProjectSource(const CTongProject& project, const std::string& outputPath);
