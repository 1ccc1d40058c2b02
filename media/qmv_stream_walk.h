#pragma once
// Walks the records of a web movie after its header and appends them to the
// two node lists. A local walk stops at the file's end (or the header's
// length, if smaller); a web walk waits for the bytes of each record and
// stops at the header's length or when the download ends. Lengths are
// checked: a sound record above 48000 bytes, a video record above two
// pictures, or a record reaching past the length or the file ends the walk
// at the last whole record. Unknown type words are skipped one word at a
// time.
#include <cstdint>
#include <functional>
#include <stop_token>

#include "media/qmv_stream_header.h"
#include "media/qmv_stream_nodes.h"
#include "media/qmv_walker.h"

class CDownloadProgress;
class CQmvStreamFile;

// Told of each record once it is whole in the file and in its list.
class IQmvWalkListener {
 public:
  virtual ~IQmvWalkListener() = default;
  virtual void OnSound(const QmvNode& node) = 0;
  virtual void OnVideo(const QmvNode& node) = 0;
};

class CQmvStreamWalk {
 public:
  CQmvStreamWalk(const CQmvStreamFile& file, const QmvHeader& header, CQmvNodeList& sound,
                 CQmvNodeList& video, IQmvWalkListener& listener);

  void RunLocal(std::stop_token stop);
  // progress tells how many bytes of the file have arrived.
  void RunWeb(CDownloadProgress& progress, std::stop_token stop);

  // Offset just after the last whole record.
  std::uint64_t EndOffset() const { return m_walker.Offset(); }

 private:
  // moreThan(n) is true once more than n bytes may be read, false when no
  // more will come.
  template <typename MoreThan>
  void Walk(std::function<std::uint64_t()> arrived, MoreThan moreThan, std::stop_token stop);

  const CQmvStreamFile& m_file;
  QmvHeader m_header;
  CQmvNodeList& m_sound;
  CQmvNodeList& m_video;
  IQmvWalkListener& m_listener;
  CQmvWalker m_walker;
};
