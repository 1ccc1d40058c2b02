#pragma once
// The work folders that Drovi and DroviTong share: the settings-store key
// Software\drovi ("data" and "software", written by the installer, read only
// here) and the settings file "drovi.din" in the software folder.
//
// "drovi.din" is plain text, seven lines, each ended by "\n": the avidata,
// project, imgdata, audio and video folders, then the join-notice and the
// load-notice flags as decimal numbers. Only Drovi writes it.
#include <optional>
#include <string>
#include <vector>

inline constexpr const char* kDroviSettingsKey = "Software\\drovi";
inline constexpr const char* kSettingsFileName = "drovi.din";

struct WorkFolders {
  std::string dataRoot;        // root of the work folders
  std::string softwareFolder;  // folder of "drovi.din" and the help file; may be empty
  std::string avidata;         // recordings and joined movies
  std::string project;         // last folder of a project file
  std::string imgdata;         // picture work folder
  std::string audio;           // last folder of a music file
  std::string video;           // last folder of an opened movie
  int joinNotice = 1;          // 1: the movie list shows its join notice
  int loadNotice = 1;          // 1: the movie list shows its load notice
};

namespace work_folders {

// The data root and software folder from Software\drovi, the user scope first,
// then the machine scope. With the key in neither: paths::DefaultDataRoot() and
// fallbackSoftware. With the key: the "data" value followed by "Drovi/" (made
// on disk), an empty or missing "data" standing for the home folder, and the
// "software" value (paths::DefaultSoftwareFolder() when empty or missing).
WorkFolders FromSettingsStore(const std::string& fallbackSoftware);

// Sets the five folders to the data root followed by "avidata/", "project/",
// "imgdata/", "audio/" and "video/", and both flags to 1.
void SetDefaults(WorkFolders& folders);

// Makes the five folders on disk, in that order.
void MakeFolders(const WorkFolders& folders);

// Reads "drovi.din" from the software folder over the defaults: each line
// present replaces its field, reading stops at the first missing line. A
// missing file changes nothing. False when the file could not be read.
bool ReadSettingsFile(WorkFolders& folders);

// Writes "drovi.din" whole, through a temporary file and a rename, so a crash
// never leaves half a file. False when it could not be written.
bool WriteSettingsFile(const WorkFolders& folders);

// The file's text for these folders.
std::string SettingsFileText(const WorkFolders& folders);

// The first maxLines lines of a text file, each without its trailing "\n" or
// "\r\n" and cut to 2047 bytes, decoded to UTF-8 (CP949 where not UTF-8). A
// last line without a line break is kept whole. Only the file's first 64 KiB
// are read; nullopt when the file cannot be opened or is no regular file.
std::optional<std::vector<std::string>> ReadTextLines(const std::string& path, size_t maxLines);

// The product's web host, with a trailing slash: Software\drovi "updatehost",
// the user scope first, then the machine scope; kDefaultUpdateHost when
// neither holds a value. Home page, setup program, version page and the
// player's codebase all live there.
std::string UpdateHost();

// The codebase written into the player's OBJECT tags: the product host
// followed by "DroviPlayer.ocx#version=1,0,0,0".
std::string PlayerCodebase();

// Where one of the suite's programs (kDroviProgramName,
// kPlayerHostProgramName) is installed: the user-scope Software\drovi
// "software" folder followed by the name. nullopt when the key or the value
// is missing or empty, or the value is longer than 200 bytes.
std::optional<std::string> ProgramPath(const std::string& name);

}  // namespace work_folders
