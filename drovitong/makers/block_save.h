#pragma once
// Saving a picture block: N, W and H, then every listed picture drawn through
// one CBlockCanvas and written as W × H × 3 bytes. The file is written under
// a temporary name and renamed over the target at the end, so a failed,
// cancelled or killed save keeps the old file as it was.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CPictureWorkFile;

enum class EBlockSaveResult { kSaved, kFailed, kCancelled };

inline constexpr const char* kBlockSaveFailedFormat = "%s 파일을 저장할 수 없습니다.";

// progress(done, count) is called after every picture; false cancels. A
// record that cannot be read, a size the block cannot hold, or a failed
// create or write fails the save.
EBlockSaveResult SavePictureBlock(const std::string& path, std::int32_t width, std::int32_t height,
                                  const std::vector<std::uint64_t>& recordOffsets,
                                  const CPictureWorkFile& workFile,
                                  const std::function<bool(int done, int count)>& progress);
