// The frame-duration patch and the repair (RepairBegin ... RepairFinish) on
// arbitrary bytes. Each input is written into a private folder (made once per
// process and removed at exit; the same three names are reused, so nothing
// grows, and a failed check or a sanitizer report removes it too),
// inspected, patched on one copy and rebuilt from another:
// - the patch changes the file in at most the eight bytes of the two fields,
//   never its length, and the inspection reads the new values back;
// - the repair never changes its source; a repair that succeeds gives a file
//   the inspector reads as whole, with exactly the chunks the repair copied;
//   one that fails says why.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "media/avi_examiner.h"
#include "media/avi_writer.h"

// Called by the sanitizers before they end the process; weak, for builds
// without one.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace {

// The private folder, made at the first input.
char g_folder[] = "/tmp/avi_repair_fuzz.XXXXXX";
bool g_folderMade = false;

void RemoveFolder() {
  if (!g_folderMade) return;
  g_folderMade = false;
  std::error_code ignored;
  std::filesystem::remove_all(g_folder, ignored);
}

// Names the broken claim before the abort that libFuzzer reports.
#define Check(condition) CheckAt((condition), #condition, __LINE__)
void CheckAt(bool condition, const char* claim, int line) {
  if (condition) return;
  std::fprintf(stderr, "avi_repair_fuzz.cpp:%d: %s\n", line, claim);
  RemoveFolder();
  std::abort();
}

std::string FolderFile(const char* name) {
  if (!g_folderMade) {
    if (::mkdtemp(g_folder) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    g_folderMade = true;
    std::atexit(RemoveFolder);
    if (__sanitizer_set_death_callback != nullptr) __sanitizer_set_death_callback(RemoveFolder);
  }
  return std::string(g_folder) + "/" + name;
}

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  Check(file != nullptr);
  Check(size == 0 || std::fwrite(data, 1, size, file) == size);
  Check(std::fclose(file) == 0);
}

std::string ReadFile(const std::string& path) {
  std::string bytes;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  Check(file != nullptr);
  char buffer[65536];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, got);
  std::fclose(file);
  return bytes;
}

void PatchCopy(const std::string& path, const std::string& input) {
  CAviInspector inspector;
  const int result = inspector.Inspect(path);
  // A period taken from the input, 0 (refused) included.
  const uint32_t period = input.empty() ? 40000 : static_cast<uint8_t>(input[input.size() / 2]) * 997u;
  const bool patched = inspector.PatchFrameDuration(period, period == 0 ? 0 : 1000000000u / period);
  const std::string after = ReadFile(path);
  Check(after.size() == input.size());
  if (!patched) {
    Check(after == input);
    Check(!inspector.ErrorText().empty());
    return;
  }
  Check(inspector.HasVideoHeader());
  size_t changed = 0;
  for (size_t i = 0; i < after.size(); ++i) changed += after[i] != input[i];
  Check(changed <= 8);
  CAviInspector check;
  Check(check.Inspect(path) == result);
  Check(check.GetMicroSecPerFrame() == period);
  Check(check.GetFramesPerSecond() == inspector.GetFramesPerSecond());
  Check(check.GetVideoCount() == inspector.GetVideoCount() && check.GetAudioCount() == inspector.GetAudioCount());
}

void RepairCopy(const std::string& source, const std::string& output, const std::string& input) {
  ::unlink(output.c_str());
  CAviInspector inspector;
  inspector.Inspect(source);
  // The calls the information dialog makes, whatever each one returns.
  inspector.RepairBegin(output);
  inspector.RepairCopyChunks();
  inspector.RepairWriteIndex();
  const bool repaired = inspector.RepairFinish();
  Check(ReadFile(source) == input);
  if (!repaired) {
    Check(!inspector.ErrorText().empty());
    return;
  }
  Check(inspector.RepairedVideoChunks() + inspector.RepairedAudioChunks() > 0);
  CAviInspector check;
  Check(check.Inspect(output) == 1);
  Check(!check.IsDamaged() && check.HasIdx1() && check.HasVideoHeader() && check.HasAudioHeader());
  Check(check.GetVideoCount() == static_cast<int>(inspector.RepairedVideoChunks()));
  Check(check.GetAudioCount() == static_cast<int>(inspector.RepairedAudioChunks()));
  Check(check.GetTotalFrames() == inspector.RepairedVideoChunks());
  Check(check.InfoText() == CAviWriter::kStamp);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string source = FolderFile("source.avi");
  const std::string patched = FolderFile("patched.avi");
  WriteFile(source, data, size);
  WriteFile(patched, data, size);
  PatchCopy(patched, input);
  RepairCopy(source, FolderFile("repaired.avi"), input);
  return 0;
}
