/*
 * Writes the block header (count, width and height as little-endian 32-bit words) through a
 * CReplacingFile, then every listed record drawn onto one canvas and written as a whole frame. The
 * file is committed only once every frame has been written.
 */
#include "drovitong/makers/block_save.h"

#include "drovitong/makers/block_canvas.h"
#include "drovitong/makers/picture_work_file.h"
#include "drovitong/makers/replacing_file.h"
#include "drovitong/timeline/frame_form.h"
#include "drovitong/timeline/pbl_header.h"
#include "media/little_endian.h"

EBlockSaveResult SavePictureBlock(const std::string& path, std::int32_t width, std::int32_t height,
                                  const std::vector<std::uint64_t>& recordOffsets,
                                  const CPictureWorkFile& workFile,
                                  const std::function<bool(int done, int count)>& progress) {
  const auto count = static_cast<std::int32_t>(recordOffsets.size());
  // Sides that give no frame bytes, or more records than int32 holds, fail before any file is
  // opened.
  if (FrameFormBytes(width, height) == 0 || recordOffsets.size() > INT32_MAX) return EBlockSaveResult::kFailed;
  CReplacingFile file;
  if (!file.Open(path)) return EBlockSaveResult::kFailed;
  std::uint8_t header[PblHeader::kBytes];
  PutLe32(header, static_cast<std::uint32_t>(count));
  PutLe32(header + 4, static_cast<std::uint32_t>(width));
  PutLe32(header + 8, static_cast<std::uint32_t>(height));
  if (!file.Write(header, sizeof header)) return EBlockSaveResult::kFailed;
  CBlockCanvas canvas(width, height);
  for (std::int32_t i = 0; i < count; ++i) {
    const auto record = workFile.Read(recordOffsets[static_cast<std::size_t>(i)]);
    if (!record) return EBlockSaveResult::kFailed;
    // The canvas is reused, so a 320 × 240 picture after a 640 × 480 one is written with the
    // earlier picture's remaining area around it.
    canvas.Draw(record->width, record->height, record->pixels);
    if (!file.Write(canvas.Pixels().data(), canvas.Pixels().size())) return EBlockSaveResult::kFailed;
    // done counts from 1, e.g. three records give (1, 3), (2, 3), (3, 3). Returning before Commit
    // leaves the target file as it was.
    if (progress && !progress(i + 1, count)) return EBlockSaveResult::kCancelled;
  }
  return file.Commit() ? EBlockSaveResult::kSaved : EBlockSaveResult::kFailed;
}
