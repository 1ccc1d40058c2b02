/*
 * Drives CQmvWalker over the file and turns each record into a node in the sound or video list
 * before telling the listener. RunLocal and RunWeb differ only in how many bytes count as arrived
 * and whether a short source may wait: a local walk reads the size once and ends on kNeedMore,
 * while a web walk asks the download progress and sleeps until the needed bytes are in.
 */
#include "media/qmv_stream_walk.h"

#include <algorithm>

#include "media/avi_byte_source.h"
#include "media/qmv_stream_download_progress.h"
#include "media/qmv_stream_file.h"

namespace {

// The walker's view of the file: the bytes that have arrived so far.
class CArrivedBytes final : public IAviByteSource {
 public:
  CArrivedBytes(const CQmvStreamFile& file, std::function<std::uint64_t()> arrived)
      : m_file(file), m_arrived(std::move(arrived)) {}
  bool ReadAt(uint64_t offset, void* data, size_t size) override {
    return m_file.ReadAt(offset, {static_cast<std::uint8_t*>(data), size});
  }
  // The walker sees only the arrived bytes as the file's length, so it waits for a record instead
  // of reading past what has come.
  uint64_t Length() const override { return m_arrived(); }
  bool FileIdentity(uint64_t&, uint64_t&) const override { return false; }

 private:
  const CQmvStreamFile& m_file;
  std::function<std::uint64_t()> m_arrived;
};

}  // namespace

CQmvStreamWalk::CQmvStreamWalk(const CQmvStreamFile& file, const QmvHeader& header, CQmvNodeList& sound,
                               CQmvNodeList& video, IQmvWalkListener& listener)
    : m_file(file), m_header(header), m_sound(sound), m_video(video), m_listener(listener), m_walker(header) {}

void CQmvStreamWalk::RunLocal(std::stop_token stop) {
  const std::uint64_t size = m_file.Size();
  Walk([size] { return size; }, [](std::uint64_t) { return false; }, stop);
}

void CQmvStreamWalk::RunWeb(CDownloadProgress& progress, std::stop_token stop) {
  Walk([&progress] { return progress.Bytes(); },
       [&progress, stop](std::uint64_t n) { return progress.WaitForMoreThan(n, stop); }, stop);
}

template <typename MoreThan>
void CQmvStreamWalk::Walk(std::function<std::uint64_t()> arrived, MoreThan moreThan, std::stop_token stop) {
  CArrivedBytes source(m_file, std::move(arrived));
  const std::uint64_t maxVideo = QmvMaxVideoBytes(m_header);
  while (!stop.stop_requested()) {
    const EQmvStep step = m_walker.Next(source);
    if (step == EQmvStep::kNeedMore) {
      // Waiting for more than NeededLength − 1 bytes means waiting for at least NeededLength, so
      // 5000 needed waits until 5000 are in; false (download ended or stop requested) ends the
      // walk.
      if (!moreThan(m_walker.NeededLength() - 1)) return;
      continue;
    }
    if (step != EQmvStep::kRecord) return;
    const QmvRecord& record = m_walker.Record();
    const bool sound = record.type == kQmvSoundRecord;
    // A record longer than any chunk of its kind is damage: the walk ends
    // at the last whole record before it.
    if (record.length > (sound ? kQmvMaxSoundBytes : maxVideo)) return;
    if (sound)
      m_listener.OnSound(m_sound.Append(0, record.length, record.payloadOffset));
    else
      m_listener.OnVideo(m_video.Append(record.flags, record.length, record.payloadOffset));
  }
}
