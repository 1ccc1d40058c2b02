#pragma once
// Names and words the suite's programs share: Drovi, DroviTong, the player
// library and its host read them from here, so no program includes another's
// folder for them.

// The player control's class id (without braces), written into web pages.
inline constexpr const char* kPlayerClassId = "234791BA-FD6A-4F58-A633-C8AC37F5B559";

// DroviTong starts Drovi with this single argument to convert a movie.
inline constexpr const char* kHandOverWord = "ExAyneqrms";
// In the suite's temporary folder: the movie to convert, one line...
inline constexpr const char* kArgumentFileName = "argumentdrovi.tmp";
// ...and the converted movie's path, written by Drovi's movie-recording page
// (an empty line when the conversion failed).
inline constexpr const char* kResultFileName = "makemovie.tmp";

// The web host of the version page, the home page, the setup program and the
// player's codebase; Software\drovi "updatehost" replaces it.
inline constexpr const char* kDefaultUpdateHost = "http://www.orvanta.co.kr/";

// The programs, as they are found in the software folder.
inline constexpr const char* kDroviProgramName = "drovi";
inline constexpr const char* kPlayerHostProgramName = "droviplayer-host";
