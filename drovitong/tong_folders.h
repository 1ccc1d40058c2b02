#pragma once
// DroviTong's work folders: the same Software\drovi key and "drovi.din" as
// Drovi's (platform/work_folders.h), read at start and never written; the
// open and save dialogs remember their folders in memory only.
#include <string>
#include <string_view>

#include "platform/work_folders.h"

// The kinds of folder RememberTongFolder stores.
enum ETongFolderKind : int {
  kTongProjectFolder = 1,
  kTongAviFolder = 2,
  kTongPictureFolder = 3,
  kTongAudioFolder = 4,
  kTongVideoFolder = 5,
};

// The data root and software folder from the settings store (the program
// folder standing in for a missing software value), the five folders made
// on disk, then "drovi.din" read over them.
WorkFolders LoadTongFolders(const std::string& programFolder);

// Stores the folder part of a chosen file's path (up to and including its
// last '/') as the folder of that kind; other kinds change nothing.
void RememberTongFolder(WorkFolders& folders, std::string_view path, int kind);
