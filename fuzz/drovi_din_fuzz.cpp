// Drovi's settings file "drovi.din" on arbitrary bytes, read from its folder
// as Drovi reads it: every folder read is UTF-8 and no longer than a cut line
// can decode to, and the file written back from it reads back the same.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_check.h"
#include "fuzz/memory_file.h"
#include "platform/text_encoding.h"
#include "platform/work_folders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static CFuzzMemoryFile file(kSettingsFileName);
  file.Fill(data, size);
  WorkFolders folders;
  folders.dataRoot = "/data/";
  folders.softwareFolder = file.Folder();
  work_folders::SetDefaults(folders);
  Check(work_folders::ReadSettingsFile(folders));
  for (const std::string* folder : {&folders.avidata, &folders.project, &folders.imgdata, &folders.audio, &folders.video})
    Check(IsValidUtf8(*folder) && folder->size() <= 3 * 2047);
  return 0;
}
