#pragma once
// What the walk makes on its way: the progress after each sound record, the
// first picture (frames decoded from the first one up to the second key
// frame, then the pause mark) and thumbnails at key frames once the interval
// is reached, the excess carried to the next one. When the walk ends before
// a second key frame, Finish shows what was decoded (black if nothing).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "media/avi_video_decoder.h"
#include "media/qmv_stream_header.h"
#include "media/qmv_stream_walk.h"

class CQmvPicture;
class CQmvStreamFile;
class CQmvThumbnailList;

struct QmvWalkEvents {
  std::function<void(std::uint32_t reached, std::uint32_t total)> progress;
  std::function<void()> firstPicture;
};

class CQmvStreamPictures final : public IQmvWalkListener {
 public:
  // thumbnailDecoder may be null (no thumbnails).
  CQmvStreamPictures(const CQmvStreamFile& file, const QmvHeader& header, std::uint32_t thumbnailInterval,
                     std::unique_ptr<IAviVideoDecoder> thumbnailDecoder, CQmvPicture& picture,
                     CQmvThumbnailList& thumbnails, QmvWalkEvents events);

  void OnSound(const QmvNode& node) override;
  void OnVideo(const QmvNode& node) override;
  // The walk has ended: shows the first picture if it is not shown yet.
  void Finish();

  bool FirstPictureShown() const { return m_firstShown; }

 private:
  bool ReadPayload(const QmvNode& node);
  void ShowFirstPicture();

  const CQmvStreamFile& m_file;
  QmvHeader m_header;
  std::uint32_t m_interval;
  std::unique_ptr<IAviVideoDecoder> m_thumbnailDecoder;
  CQmvPicture& m_picture;
  CQmvThumbnailList& m_thumbnails;
  QmvWalkEvents m_events;
  std::vector<std::uint8_t> m_payload;
  std::vector<std::uint8_t> m_thumbnailFrame;
  std::uint32_t m_soundCount = 0;
  std::uint32_t m_keyFrames = 0;
  std::uint32_t m_framesSinceThumbnail = 0;
  bool m_firstShown = false;
};
