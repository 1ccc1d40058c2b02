#pragma once
// The programs' help: HTML pages in the "help" folder of the software folder
// (scripts/run installs them), one page per program with a section per page
// and dialog, opened with the desktop's browser at a section.
#include <string>
#include <string_view>

inline constexpr const char* kDroviHelpPage = "help/drovi.html";
inline constexpr const char* kDroviTongHelpPage = "help/drovitong.html";
inline constexpr const char* kPlayerHelpPage = "help/droviplayer.html";

// Sections of the Drovi page.
inline constexpr const char* kHelpSectionOverview = "overview";
inline constexpr const char* kHelpSectionMovieList = "movie-list";
inline constexpr const char* kHelpSectionLecture = "lecture";
inline constexpr const char* kHelpSectionMovieRecord = "movie-record";

inline constexpr const char* kHelpMissingText = "도움말 파일이 없습니다:";
inline constexpr const char* kHelpNoBrowserText = "도움말을 열 웹 브라우저를 찾을 수 없습니다.";

// "file://FOLDER/PAGE#SECTION" (no "#" without a section).
std::string HelpAddress(const std::string& softwareFolder, std::string_view page, std::string_view section);

// Opens the page at the section with the desktop's browser. A missing page or
// a desktop that opens nothing is told in a Korean message box; returns
// whether the page was opened.
bool OpenHelpPage(const std::string& softwareFolder, std::string_view page, std::string_view section = {});
