#pragma once
// The movie list's project file (*.ORV), also its recovery file: "QUILL-MAR",
// the project name, the modified flag and one record per clip, all integers
// 32-bit little-endian, no padding. The file holds references to the movies
// and the per-clip settings, never the movies.
//
// The reader bounds every length and checks every count against the bytes
// left, so a damaged or foreign file is refused whole and nothing half-read
// reaches the list. Strings are written as UTF-8 and read as UTF-8, else as
// CP949.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct ProjectClipRecord {
  std::string title;  // the clip's title as the user chose it
  std::string path;   // the movie's full path
  std::uint32_t sectionStartMs = 0;
  std::uint32_t sectionEndMs = 0;  // 0: not set
  std::uint32_t transitionId = 0;  // 0 to 18; a larger id is kept as it is
  std::uint32_t transitionLength = 1;  // seconds
  std::string transitionName;

  bool operator==(const ProjectClipRecord&) const = default;
};

struct ProjectFile {
  std::string name = "noname";  // the project's path when it was written
  bool modified = false;        // false in a saved project, true in the recovery file
  std::vector<ProjectClipRecord> clips;

  bool operator==(const ProjectFile&) const = default;
};

inline constexpr const char* kProjectMagic = "QUILL-MAR";
inline constexpr const char* kNoProjectName = "noname";
// The recovery file: the list in this format after every change.
inline constexpr const char* kRecoveryFileName = "quillmartemp.qmb";
// The largest lengths with their terminating zeros.
inline constexpr std::uint32_t kMaxProjectNameBytes = 1024;
inline constexpr std::uint32_t kClipTextFieldBytes = 2048;
inline constexpr std::uint32_t kMaxTransitionNameBytes = 256;
inline constexpr std::uint32_t kMaxTransitionSeconds = 60;

inline constexpr const char* kProjectDamagedText =
    "프로젝트 파일을 읽을 수 없습니다. 손상되었거나 Orvanta 프로젝트 파일이 아닙니다.";

// The file's bytes; nothing (with a Korean reason in *error) when a string
// does not fit its field: a project path of 1024 bytes or more, a title or
// path of 2048, a transition name of 256. Nothing is ever cut.
std::optional<std::string> ProjectFileBytes(const ProjectFile& project, std::string* error = nullptr);

// The project in bytes; nothing when they are damaged or no project file.
std::optional<ProjectFile> ParseProjectFile(std::span<const std::uint8_t> bytes);
