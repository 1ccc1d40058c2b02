/*
 * Reads pictures from files into the work file on the worker thread. Each path is either a .pbl
 * block, whose header is parsed and whose frames are read one by one through a positional reader,
 * or a single image decoded by CDibImage and converted to the frame form. ForEachPicture serves
 * both file-backed and memory-backed blocks through the ReadAt callback. Every stored picture
 * yields an offset, folder and name in the result, files that fail are listed, and a false
 * progress answer stops the loop after the current path.
 */
#include "drovitong/makers/picture_import.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "drovitong/makers/picture_work_file.h"
#include "drovitong/timeline/frame_form.h"
#include "drovitong/timeline/pbl_header.h"
#include "media/dib_image.h"
#include "platform/paths.h"
#include "platform/positional_io.h"
#include "platform/regular_file_read.h"

namespace {

using PictureSink = std::function<bool(std::int32_t, std::int32_t, std::span<const std::uint8_t>)>;
// Reads size bytes at offset into data; false when they are not all there.
using ReadAt = std::function<bool(std::uint64_t offset, std::uint8_t* data, std::size_t size)>;

bool ForEachPicture(std::uint64_t length, const ReadAt& readAt, const PictureSink& onPicture) {
  std::uint8_t bytes[PblHeader::kBytes];
  // A source shorter than the header is refused before any read; its length also goes to
  // ParsePblHeader.
  if (length < sizeof bytes || !readAt(0, bytes, sizeof bytes)) return false;
  const auto header = ParsePblHeader(bytes, length);
  if (!header) return false;
  // A block without pictures needs no buffer, whatever size it claims.
  if (header->frames == 0) return true;
  // One buffer of one frame's size is reused for every frame, so onPicture sees the pixels only
  // during its call and must copy what it keeps.
  std::vector<std::uint8_t> pixels(header->FrameBytes());
  for (std::int32_t i = 0; i < header->frames; ++i) {
    if (!readAt(header->FrameOffset(i), pixels.data(), pixels.size())) return false;
    // A refusal from onPicture ends the walk with false, like a short read.
    if (!onPicture(header->width, header->height, pixels)) return false;
  }
  return true;
}

bool ForEachFilePicture(const std::string& path, const PictureSink& onPicture) {
  const int fd = OpenRegularFile(path);
  if (fd < 0) return false;
  struct stat info {};
  const bool sized = ::fstat(fd, &info) == 0;
  const ReadAt readAt = [fd](std::uint64_t offset, std::uint8_t* data, std::size_t size) {
    return ReadAllAt(fd, data, size, offset);
  };
  // Pictures are walked only if fstat gave the size, and the descriptor is closed on both paths.
  const bool ok = sized && ForEachPicture(static_cast<std::uint64_t>(info.st_size), readAt, onPicture);
  ::close(fd);
  return ok;
}

// Example: blockName "a.pbl" and number 3 give "a.pbl[3]".
std::string NumberedName(const std::string& blockName, int number) {
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, "[%d]", number);
  return blockName + suffix;
}

}  // namespace

bool ForEachBlockPicture(std::span<const std::uint8_t> bytes, const PictureSink& onPicture) {
  const ReadAt readAt = [bytes](std::uint64_t offset, std::uint8_t* data, std::size_t size) {
    // offset is checked before the subtraction so it cannot wrap; a 100-byte span refuses offset
    // 90 with size 20.
    if (offset > bytes.size() || bytes.size() - offset < size) return false;
    std::copy_n(bytes.data() + offset, size, data);
    return true;
  };
  return ForEachPicture(bytes.size(), readAt, onPicture);
}

PictureImport ImportPictures(const std::vector<std::string>& paths, CPictureWorkFile& workFile,
                             const std::function<bool(int done, int count)>& progress) {
  PictureImport result;
  const int count = static_cast<int>(paths.size());
  for (int i = 0; i < count; ++i) {
    const std::string& path = paths[static_cast<std::size_t>(i)];
    const std::string folder = paths::FolderOf(path);
    const std::string name = paths::FileNameOf(path);
    if (paths::UpperExtension(name) == "PBL") {
      std::vector<ImportedPicture> block;
      // Pictures are gathered in a local vector and merged only on success. Records already
      // appended to the work file stay there when the block fails.
      const bool ok = ForEachFilePicture(path, [&](std::int32_t w, std::int32_t h, std::span<const std::uint8_t> pixels) {
        const auto offset = workFile.Append(w, h, pixels);
        if (!offset) return false;
        // block.size() is read before push_back, so the first picture of each block gets 1.
        block.push_back({*offset, folder, NumberedName(name, static_cast<int>(block.size()) + 1)});
        return true;
      });
      // A block comes in whole or not at all.
      if (ok) result.pictures.insert(result.pictures.end(), block.begin(), block.end());
      else result.failedFiles.push_back(path);
    } else {
      CDibImage image;
      bool taken = false;
      // Only an image that loads with result 1 and has 24 bits per pixel is taken; every other
      // depth fails the file.
      if (image.LoadFile(path) == 1 && image.BitCount() == 24) {
        std::vector<std::uint8_t> pixels(FrameFormBytes(image.Width(), image.Height()));
        // An empty buffer means FrameFormBytes refused the size, so nothing is copied or stored.
        if (!pixels.empty()) {
          // Rows are copied using the image's own stride into the frame form that Append expects.
          CopyDibRowsToFrameForm(image.Bits(), static_cast<std::size_t>(image.Stride()), image.Width(), image.Height(),
                                 pixels.data());
          if (const auto offset = workFile.Append(image.Width(), image.Height(), pixels)) {
            result.pictures.push_back({*offset, folder, name});
            taken = true;
          }
        }
      }
      if (!taken) result.failedFiles.push_back(path);
    }
    // Progress is reported after each path, whether it failed or not. With 5 paths, a false answer
    // at done 2 leaves paths 3 to 5 unread.
    if (progress && !progress(i + 1, count)) {
      result.cancelled = true;
      break;
    }
  }
  return result;
}
