// The own-movie reader on arbitrary bytes: the check, the index load, the
// first key frame, a full chunk-by-chunk read and the index walkers. Every
// chunk read must agree with its index entry and stay inside the file and the
// reader's buffers. The decoder reads every chunk byte and writes the whole
// picture, so ASan sees any buffer the reader sizes wrongly; with
// ORVANTA_FUZZ_XVID set the installed XviD decodes instead.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <memory>

#include "fuzz/fuzz_check.h"
#include "media/avi_examiner.h"
#include "media/little_endian.h"
#include "media/avi_video_decoder.h"

namespace {

// Pictures larger than this are legal but only cost time here.
constexpr uint64_t kMaxFuzzPixels = 1024 * 1024;

class CCheckingDecoder : public IAviVideoDecoder {
 public:
  bool Open(const BitmapInfoHeader& raw) override {
    m_imageBytes = DibImageBytes(raw);
    return true;
  }
  bool Decode(std::span<const uint8_t> chunk, std::span<uint8_t> picture, uint32_t) override {
    Check(picture.size() >= m_imageBytes);
    uint8_t sum = 0;
    for (uint8_t byte : chunk) sum = static_cast<uint8_t>(sum + byte);
    std::fill(picture.begin(), picture.begin() + m_imageBytes, sum);
    return true;
  }

 private:
  uint32_t m_imageBytes = 0;
};

AviVideoDecoderMaker FuzzDecoder() {
  if (std::getenv("ORVANTA_FUZZ_XVID") != nullptr) return InstalledAviVideoDecoder();
  return [] { return std::unique_ptr<IAviVideoDecoder>(new CCheckingDecoder); };
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size >= 72 && static_cast<uint64_t>(GetLe32(data + 64)) * GetLe32(data + 68) > kMaxFuzzPixels) return 0;
  static const AviVideoDecoderMaker decoder = FuzzDecoder();
  CAviInspector reader(decoder);
  if (!reader.OpenOwnMovie(std::make_unique<CAviMemorySource>(data, size))) {
    Check(!reader.IsOpen());
    return 0;
  }
  Check(reader.FirstFrame().size() == reader.FrameBytes());
  const size_t entries = reader.Index().size();
  Check(entries * 16 <= size);
  Check(reader.BeginRead());
  size_t read = 0;
  for (int kind; (kind = reader.ReadNextChunk()) != CAviInspector::kEndOfIndex; ++read) {
    Check(read < entries);
    if (kind == CAviInspector::kVideoChunk) {
      Check(reader.VideoChunk().size() <= size);
      Check(reader.DecodedFrame().size() == reader.FrameBytes());
    } else if (kind == CAviInspector::kAudioChunk) {
      Check(reader.AudioChunk().size() <= CAviInspector::kAudioBufferBytes);
    } else {
      Check(kind == CAviInspector::kChunkUnreadable);
    }
  }
  Check(read == entries);
  reader.EndRead();
  const int blocks = reader.CountAudioBlocks();
  Check(blocks >= 0);
  int key = -1;
  int frame = -1;
  const int n = static_cast<int>(size % 64);
  const int block = reader.FindAudioBlock(n, key);
  Check(block >= 0 && (entries == 0 || static_cast<size_t>(block) < entries) && key >= 0 && key <= block);
  const int keyFrame = reader.FindKeyFrameBefore(n, frame);
  Check(keyFrame >= 0 && keyFrame <= frame && (entries == 0 || static_cast<size_t>(frame) < entries));
  int video = -1;
  int audio = -1;
  if (reader.SeekToEntry(n, video, audio)) Check(video + audio == n);
  reader.Close();
  return 0;
}
