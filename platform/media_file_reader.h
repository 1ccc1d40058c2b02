#pragma once
// Reads a movie or sound file with libavformat/libavcodec and gives its
// decoded units in presentation order per stream: video frames as 24-bit
// bottom-up BGR DIB rows (or a top-down RGB picture for a window surface)
// and sound as interleaved 16-bit PCM at the source rate, one or two
// channels (more are folded down to two). Times are 100 ns units from the
// start of the file.
#include <cstdint>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

#include <QImage>

#include "platform/media_types.h"

struct DecodedUnit {
  enum class Kind { Video, Audio };
  Kind kind = Kind::Video;
  std::int64_t start = 0;
  std::int64_t end = 0;
  std::vector<std::uint8_t> bytes;  // DIB rows or PCM samples
  QImage image;                     // the picture, for a window surface
};

enum class VideoOutput { None, Dib, Image };

class CMediaFileReader {
 public:
  CMediaFileReader();
  ~CMediaFileReader();
  CMediaFileReader(const CMediaFileReader&) = delete;
  CMediaFileReader& operator=(const CMediaFileReader&) = delete;

  // Opens a regular file with at least one stream that can be decoded; on
  // failure error says why (English, for logs).
  bool Open(const std::string& path, std::string* error);

  bool HasVideo() const;
  bool HasAudio() const;
  int Width() const;
  int Height() const;
  std::int64_t AvgTimePerFrame() const;  // 0 when the stream gives no rate
  std::int64_t Duration() const;         // 100 ns units, 0 when unknown
  std::uint32_t VideoBitRate() const;
  WaveFormat AudioFormat() const;        // the PCM that is delivered

  void SetVideoOutput(VideoOutput output);
  void SetAudioEnabled(bool enabled);

  // Moves to the position; units before it are skipped.
  bool Seek(std::int64_t position);

  // Decodes until at least one unit is ready and appends it (or them) to
  // out. False at the end of the file or when stopped.
  bool ReadUnits(std::vector<DecodedUnit>& out, std::stop_token stop);

 private:
  struct State;
  std::unique_ptr<State> m;
};
