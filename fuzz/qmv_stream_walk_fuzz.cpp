// The player's index walk over any bytes, locally and as a download whose
// arrival steps come from the input: both end, no node lies past header
// word 1 or the file, no record is longer than its bound, and the pictures
// made on the way (with a stand-in decoder) stay inside their buffers.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <thread>

#include "fuzz/fuzz_check.h"
#include "media/qmv_player_picture.h"
#include "media/qmv_stream_download_progress.h"
#include "media/qmv_stream_file.h"
#include "media/qmv_stream_pictures.h"
#include "media/qmv_stream_thumbnails.h"
#include "media/qmv_stream_walk.h"

namespace {

// Paints the picture with the chunk's first byte, touching every byte.
class CFillDecoder final : public IAviVideoDecoder {
 public:
  bool Open(const BitmapInfoHeader&) override { return true; }
  bool Decode(std::span<const uint8_t> chunk, std::span<uint8_t> picture, uint32_t) override {
    std::memset(picture.data(), chunk.empty() ? 0 : chunk[0], picture.size());
    return true;
  }
};

void CheckNodes(const CQmvNodeList& list, std::uint64_t end, std::uint32_t bound) {
  for (const QmvNode& node : list.Snapshot()) {
    Check(node.length <= bound);
    Check(node.position + node.length <= end);
  }
}

// steps empty: a local walk; otherwise a download whose arrivals are the
// steps' sizes (each byte + 1), taken in turn.
void Walk(const std::string& path, std::span<const std::uint8_t> file, const QmvHeader& header,
          std::span<const std::uint8_t> steps) {
  CQmvStreamFile reader;
  Check(reader.Open(path));
  CQmvPicture picture(static_cast<int>(header.width), static_cast<int>(header.height),
                      std::make_unique<CFillDecoder>(), std::vector<std::uint8_t>(kQmvPauseBytes, 1));
  CQmvThumbnailList thumbnails;
  CQmvNodeList sound;
  CQmvNodeList video;
  CQmvStreamPictures pictures(reader, header, QmvThumbnailInterval(header.videoFrames, 1000),
                              std::make_unique<CFillDecoder>(), picture, thumbnails, {});
  CQmvStreamWalk walk(reader, header, sound, video, pictures);
  if (steps.empty()) {
    walk.RunLocal({});
  } else {
    CDownloadProgress progress;
    std::jthread walker([&](std::stop_token stop) { walk.RunWeb(progress, stop); });
    std::size_t arrived = 0;
    for (std::size_t i = 0; arrived < file.size(); ++i) {
      arrived = std::min(file.size(), arrived + steps[i % steps.size()] + 1);
      progress.SetBytes(arrived);
    }
    progress.Complete();
  }
  pictures.Finish();
  std::uint64_t end = file.size();
  if (header.totalLength != 0) end = std::min<std::uint64_t>(end, header.totalLength);
  // A local header whose word 1 lies inside it (damage) stops the walk at
  // the header, with nothing indexed.
  Check(walk.EndOffset() <= std::max<std::uint64_t>(end, kQmvHeaderBytes));
  CheckNodes(sound, end, kQmvMaxSoundBytes);
  CheckNodes(video, end, QmvMaxVideoBytes(header));
  Check(thumbnails.Count() <= video.Count());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first byte counts the arrival steps that follow (0: a local walk);
  // the file comes after them.
  if (size < 1 || size < 1u + data[0]) return 0;
  const std::span<const std::uint8_t> steps(data + 1, data[0]);
  const std::span<const std::uint8_t> file(data + 1 + data[0], size - 1 - data[0]);
  const auto header = ParseQmvHeader(file, steps.empty() ? QmvStart::kLocal : QmvStart::kWeb);
  if (!header || header->width * header->height > 256 * 256) return 0;
  const int fd = memfd_create("qmv", 0);
  Check(fd >= 0);
  Check(write(fd, file.data(), file.size()) == static_cast<ssize_t>(file.size()));
  Walk("/proc/self/fd/" + std::to_string(fd), file, *header, steps);
  close(fd);
  return 0;
}
