/*
 * Finds the suite's work folders from the Software\drovi settings key, and reads and writes the
 * seven-line settings file. FromSettingsStore ends with SetDefaults, so ReadSettingsFile called
 * afterwards lays the file's lines over those defaults. SettingsFileText and ReadSettingsFile
 * share one field order. ReadTextLines is the shared reader that splits and decodes a file's head.
 */
#include "platform/work_folders.h"

#include <string_view>

#include "platform/atomic_file.h"
#include "platform/leading_number.h"
#include "platform/paths.h"
#include "platform/product.h"
#include "platform/regular_file_read.h"
#include "platform/settings_store.h"
#include "platform/text_encoding.h"

namespace work_folders {

namespace {

// Longer lines keep only their first 2047 bytes, cut before FileTextToUtf8 decodes them.
constexpr size_t kMaxLineBytes = 2047;
// The few-line files (settings, arguments, answers) are read from their
// first 64 KiB only.
constexpr size_t kMaxTextFileBytes = 64u << 10;

// The machine scope is tried only when the user key does not open.
bool OpenDroviKey(CSettingsKey& key) {
  return key.Open(SettingsScope::User, kDroviSettingsKey) ||
         key.Open(SettingsScope::Machine, kDroviSettingsKey);
}

}  // namespace

WorkFolders FromSettingsStore(const std::string& fallbackSoftware) {
  WorkFolders folders;
  CSettingsKey key;
  if (!OpenDroviKey(key)) {
    folders.dataRoot = paths::DefaultDataRoot();
    folders.softwareFolder = fallbackSoftware;
  } else {
    const std::string data = key.QueryString("data").value_or(std::string());
    // An empty or missing "data" puts the root under the home folder. Either way "Drovi/" is
    // appended and the folder is made at once.
    folders.dataRoot = (data.empty() ? paths::HomeFolder() : paths::WithTrailingSlash(data)) + "Drovi/";
    paths::MakeFolder(folders.dataRoot);
    const std::string software = key.QueryString("software").value_or(std::string());
    folders.softwareFolder = software.empty() ? paths::DefaultSoftwareFolder() : paths::WithTrailingSlash(software);
    key.Close();
  }
  // This rebuilds the five folders from dataRoot and resets both flags, so it must follow setting
  // dataRoot.
  SetDefaults(folders);
  return folders;
}

void SetDefaults(WorkFolders& folders) {
  folders.avidata = folders.dataRoot + "avidata/";
  folders.project = folders.dataRoot + "project/";
  folders.imgdata = folders.dataRoot + "imgdata/";
  folders.audio = folders.dataRoot + "audio/";
  folders.video = folders.dataRoot + "video/";
  folders.joinNotice = 1;
  folders.loadNotice = 1;
}

void MakeFolders(const WorkFolders& folders) {
  for (const std::string* folder :
       {&folders.avidata, &folders.project, &folders.imgdata, &folders.audio, &folders.video})
    paths::MakeFolder(*folder);
}

std::optional<std::vector<std::string>> ReadTextLines(const std::string& path, size_t maxLines) {
  std::string text;
  if (ReadRegularFileHead(path, kMaxTextFileBytes, &text) != ERegularFileRead::kRead) return std::nullopt;
  std::vector<std::string> lines;
  std::string_view rest = text;
  // The loop stops after maxLines or when the text runs out. A final "\n" adds no empty line:
  // "a\r\n\nb\n" gives "a", "", "b". An empty file gives an empty vector, not nullopt.
  while (lines.size() < maxLines && !rest.empty()) {
    const size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() > kMaxLineBytes) line = line.substr(0, kMaxLineBytes);
    lines.push_back(FileTextToUtf8(line));
  }
  return lines;
}

bool ReadSettingsFile(WorkFolders& folders) {
  const auto lines = ReadTextLines(folders.softwareFolder + kSettingsFileName, 7);
  if (!lines) return false;
  std::string* const texts[] = {&folders.avidata, &folders.project, &folders.imgdata,
                                &folders.audio, &folders.video};
  for (size_t i = 0; i < lines->size(); ++i) {
    const std::string& line = (*lines)[i];
    if (i < 5) {
      *texts[i] = line;
    } else if (const auto number = LeadingDecimal(line)) {
      (i == 5 ? folders.joinNotice : folders.loadNotice) = *number;
    }
  }
  return true;
}

// These are the seven lines in ReadSettingsFile's order, each ended by "\n", with the flags in
// decimal.
std::string SettingsFileText(const WorkFolders& folders) {
  std::string text;
  for (const std::string* folder :
       {&folders.avidata, &folders.project, &folders.imgdata, &folders.audio, &folders.video})
    text += *folder + "\n";
  text += std::to_string(folders.joinNotice) + "\n";
  text += std::to_string(folders.loadNotice) + "\n";
  return text;
}

bool WriteSettingsFile(const WorkFolders& folders) {
  return WriteFileAtomically(folders.softwareFolder + kSettingsFileName, SettingsFileText(folders));
}

std::string UpdateHost() {
  CSettingsKey key;
  // Only the first scope whose key opens is queried. An empty or missing value there falls back to
  // kDefaultUpdateHost.
  if (key.Open(SettingsScope::User, kDroviSettingsKey) || key.Open(SettingsScope::Machine, kDroviSettingsKey)) {
    if (const auto host = key.QueryString("updatehost"); host && !host->empty())
      return paths::WithTrailingSlash(*host);
  }
  return kDefaultUpdateHost;
}

std::string PlayerCodebase() { return UpdateHost() + "DroviPlayer.ocx#version=1,0,0,0"; }

std::optional<std::string> ProgramPath(const std::string& name) {
  constexpr std::size_t kLongestSoftwareFolder = 200;
  CSettingsKey key;
  // Unlike FromSettingsStore, this consults only the user scope.
  if (!key.Open(SettingsScope::User, kDroviSettingsKey)) return std::nullopt;
  const auto software = key.QueryString("software");
  if (!software || software->empty() || software->size() > kLongestSoftwareFolder) return std::nullopt;
  return paths::WithTrailingSlash(*software) + name;
}

}  // namespace work_folders
