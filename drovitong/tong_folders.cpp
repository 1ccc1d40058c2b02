/*
 * Loads the work folders at start and keeps, in memory, the folder of each file chosen in a
 * dialog.
 */
#include "drovitong/tong_folders.h"

#include "platform/paths.h"

// Defaults are set before the folders are made on disk, and the settings file is read last, so it
// applies over both.
WorkFolders LoadTongFolders(const std::string& programFolder) {
  WorkFolders folders = work_folders::FromSettingsStore(programFolder);
  work_folders::SetDefaults(folders);
  work_folders::MakeFolders(folders);
  work_folders::ReadSettingsFile(folders);
  return folders;
}

void RememberTongFolder(WorkFolders& folders, std::string_view path, int kind) {
  std::string* folder = nullptr;
  switch (kind) {
    case kTongProjectFolder: folder = &folders.project; break;
    case kTongAviFolder: folder = &folders.avidata; break;
    case kTongPictureFolder: folder = &folders.imgdata; break;
    case kTongAudioFolder: folder = &folders.audio; break;
    case kTongVideoFolder: folder = &folders.video; break;
    // An unknown kind returns before any assignment.
    default: return;
  }
  *folder = paths::FolderOf(path);
}
