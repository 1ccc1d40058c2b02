#pragma once
// Whether a chunk of a clip that could not be read was lost to the file and
// not to damage inside it: a read error, or a file cut short since the job
// was planned. A job stands in for a damaged chunk but fails on a lost one.
#include <cstdint>
#include <string>

inline constexpr const char* kClipCutShortText = "영화 파일이 읽는 도중에 잘렸습니다.";

// The Korean reason (with the path) when the chunk ending at chunkEnd was
// lost: readError (an errno) is set, or the file is now shorter than both
// the length it had when the job was planned and the chunk's end. Empty for
// a chunk that is merely damaged.
std::string ClipReadFailure(const std::string& path, uint64_t plannedBytes, uint64_t chunkEnd, int readError);
