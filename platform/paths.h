#pragma once
// Folders and file names. Every folder string ends in '/', so names are
// appended directly (folder + "drovi.din"); settings and work-folder files
// store folders in this form.
#include <string>
#include <string_view>

namespace paths {

// The folder of the running executable.
std::string ProgramFolder();

// The user's home folder ($HOME, else the password database).
std::string HomeFolder();

// The fixed root of the suite's data folders: $HOME/avidata/.
std::string DefaultDataRoot();

// The software folder scripts/run makes for the shipped files:
// $XDG_DATA_HOME/orvanta/, else $HOME/.local/share/orvanta/.
std::string DefaultSoftwareFolder();

// The temporary folder of the suite: one private folder per user (mode 0700)
// under $XDG_RUNTIME_DIR, else $TMPDIR, else /tmp. The three programs share it
// for hand-over and cache files. Created on first use; empty when it cannot be
// made safely (it exists but belongs to someone else, or is not a folder).
std::string TempFolder();

// The suite's private folder for files that must outlive a logout or a
// reboot (the movie list's recovery file): $XDG_STATE_HOME/orvanta/, else
// $HOME/.local/state/orvanta/, mode 0700. Empty when it cannot be made safely.
std::string StateFolder();

std::string WithTrailingSlash(std::string folder);

// Creates the folder and its parents; true when it exists afterwards.
bool MakeFolder(const std::string& folder);

bool FileExists(const std::string& path);

// True when both paths name one existing file, under whatever names (hard
// links, symbolic links, "..").
bool IsSameFile(const std::string& a, const std::string& b);

// The folder part of a path, up to and including its last '/' (empty if none).
std::string FolderOf(std::string_view path);

// The text after the last '/'.
std::string FileNameOf(std::string_view path);

// The text after the last '.' of the file name, upper-cased (ASCII); empty
// when the name has no '.'.
std::string UpperExtension(std::string_view path);

}  // namespace paths
