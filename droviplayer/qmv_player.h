#pragma once
// The web movie player's engine, without windows: it opens a QMV movie
// (local, or as its download grows), indexes it on a thread of its own,
// shows the first picture, and plays, pauses and seeks with a sound feeder
// thread and a video clock thread. Pause, Seek and Close join both threads
// before they move the cursors; Close also joins the index thread. Events
// come on worker threads.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "media/acm_audio_codec.h"
#include "media/avi_video_decoder.h"
#include "media/qmv_stream_file.h"
#include "media/qmv_stream_header.h"
#include "media/qmv_stream_index_growth.h"
#include "media/qmv_stream_nodes.h"
#include "media/qmv_stream_thumbnails.h"

class CDownloadProgress;
class CQmvPicture;
class CQmvSoundFeeder;
class CQmvVideoClock;
class IClock;
class IQmvSoundOutput;

// newPicture is coalesced: after one notice the next comes only once
// Picture() has been called.
struct QmvPlayerEvents {
  std::function<void(std::uint32_t reached, std::uint32_t total)> progress;
  std::function<void()> firstPicture;
  std::function<void()> newPicture;
  std::function<void()> ended;
  std::function<void()> notPlayable;
};

struct QmvPlayerParts {
  AviVideoDecoderMaker decoders;  // one for playback, one for thumbnails
  IQmvSoundOutput* output = nullptr;
  IClock* clock = nullptr;
  std::vector<std::uint8_t> pauseMark;  // 72 × 72 × 3, or empty
  std::int64_t subnail = 0;
  QmvPlayerEvents events;
};

class CQmvPlayer {
 public:
  enum class State { kOpened, kPlaying, kPaused };

  explicit CQmvPlayer(QmvPlayerParts parts);
  ~CQmvPlayer();
  CQmvPlayer(const CQmvPlayer&) = delete;
  CQmvPlayer& operator=(const CQmvPlayer&) = delete;

  // A player plays one movie: a second start (of either kind) is refused
  // with false and leaves the first as it is.
  // Reads the header at once; false (and "not playable") when the file
  // cannot be opened or is not a playable movie.
  bool StartLocal(const std::string& path);
  // Returns at once; the index thread reads the header when it has arrived
  // and says "not playable" when the download ends first.
  bool StartWeb(const std::string& path, CDownloadProgress& progress);

  void Play();
  void Pause();
  // Goes to sound chunk n (1-based); ignored unless chunk n and its frame
  // are indexed.
  void Seek(std::uint32_t n);
  void SetVolume(std::uint32_t volume);
  void Close();

  State CurrentState() const;
  bool Ended() const { return m_ended.load(); }
  bool IndexDone() const { return m_indexDone.load(); }
  std::uint32_t SoundIndexed() const { return m_sound.Count(); }
  std::uint32_t VideoIndexed() const { return m_video.Count(); }
  std::uint32_t SoundSent() const { return m_sound.SentCount(); }
  // The sound chunk and the video frame playing resumes at.
  std::uint32_t SoundCursor() const;
  std::uint32_t VideoCursor() const;
  // The number of the sound chunk last handed to the output while playing,
  // else the one before the resume point; -1 before the header is read.
  std::int64_t CurrentSoundChunk() const;
  // The movie's picture size from its header; 0 × 0 before it is read.
  int PictureWidth() const;
  int PictureHeight() const;
  // A copy of the shown picture (empty before the header is read); re-arms
  // the new-picture notice.
  std::vector<std::uint8_t> Picture() const;
  const CQmvThumbnailList& Thumbnails() const { return m_thumbnails; }

 private:
  bool SetUp(const QmvHeader& header);
  void Index(std::stop_token stop, CDownloadProgress* progress);
  void StopPlayingLocked();
  // Decodes from the key frame at or before v up to v - 1 and makes v the
  // video cursor.
  void ShowFrameBeforeLocked(std::uint32_t v);
  std::uint32_t FrameForChunk(std::uint32_t a) const;
  void OnFramesRanOut();
  void OnNewPicture();
  // On the clock's thread when frame is not indexed: while the download
  // goes on, sound and pictures hold until more is indexed.
  bool WaitForFrames(std::uint32_t frame, std::stop_token stop);
  // On the feeder's thread: until chunk number is indexed or the index ends.
  bool WaitForChunk(std::uint32_t number, std::stop_token stop);
  void FinishIndex();
  void NotPlayable();

  QmvPlayerParts m_parts;
  CQmvStreamFile m_file;
  CQmvNodeList m_sound;
  CQmvNodeList m_video;
  CQmvThumbnailList m_thumbnails;
  CAcmAudioCodec m_codec;

  mutable std::mutex m_mutex;  // the cursors, the state and the parts made from the header
  QmvHeader m_header;
  bool m_ready = false;
  State m_state = State::kOpened;
  std::uint32_t m_soundCursor = 1;
  std::uint32_t m_videoCursor = 1;
  std::unique_ptr<CQmvPicture> m_picture;
  std::unique_ptr<CQmvSoundFeeder> m_feeder;
  std::unique_ptr<CQmvVideoClock> m_clock;

  std::atomic<bool> m_started{false};
  std::atomic<bool> m_ended{false};
  std::atomic<bool> m_indexDone{false};
  mutable std::atomic<bool> m_pictureUnread{false};
  std::atomic<const CQmvPicture*> m_shownPicture{nullptr};  // m_picture once made; it lives as long as the player
  CQmvIndexGrowth m_indexGrowth;
  std::jthread m_index;
};
