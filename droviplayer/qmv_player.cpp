/*
 * Plays a movie with sound and pictures. StartLocal or StartWeb opens the file and starts an index
 * thread that walks it into the sound and video lists. Once the header is parsed, SetUp builds the
 * picture, the sound feeder and the video clock, whose threads wait on m_indexGrowth whenever they
 * get ahead of the index. Play, Pause and Seek hold m_mutex while they stop and restart the feeder
 * and clock from the two cursors. Close joins the index thread before taking that lock.
 */
#include "droviplayer/qmv_player.h"

#include <algorithm>
#include <array>

#include "droviplayer/qmv_sound_feeder.h"
#include "droviplayer/qmv_sound_output.h"
#include "droviplayer/qmv_video_clock.h"
#include "media/qmv_player_picture.h"
#include "media/qmv_stream_download_progress.h"
#include "media/qmv_stream_pictures.h"
#include "media/qmv_stream_walk.h"
#include "platform/video_format.h"

namespace {
// Pause and Seek resume this many chunks before the chosen one.
constexpr std::uint32_t kBackUpChunks = 3;
// Playing that ran out of frames mid-download goes on when this many more
// sound chunks, and the frames up to the last of them, are indexed.
constexpr std::uint32_t kResumeChunks = 4;

// Returns null when there is no maker, the maker gives none, or the decoder refuses RGB24 at the
// header's size; playback and thumbnails each get their own decoder from here.
std::unique_ptr<IAviVideoDecoder> OpenDecoder(const AviVideoDecoderMaker& maker, const QmvHeader& header) {
  if (!maker) return nullptr;
  auto decoder = maker();
  if (!decoder ||
      !decoder->Open(Rgb24Format(static_cast<std::int32_t>(header.width), static_cast<std::int32_t>(header.height))))
    return nullptr;
  return decoder;
}

// Passes each indexed record on and wakes a thread waiting for the index.
class CGrowthListener final : public IQmvWalkListener {
 public:
  CGrowthListener(IQmvWalkListener& next, CQmvIndexGrowth& growth) : m_next(next), m_growth(growth) {}
  void OnSound(const QmvNode& node) override {
    m_next.OnSound(node);
    m_growth.Notify();
  }
  void OnVideo(const QmvNode& node) override {
    m_next.OnVideo(node);
    m_growth.Notify();
  }

 private:
  IQmvWalkListener& m_next;
  CQmvIndexGrowth& m_growth;
};
}  // namespace

CQmvPlayer::CQmvPlayer(QmvPlayerParts parts) : m_parts(std::move(parts)) {
  // The codec is opened only when its probe succeeds; Close closes it.
  if (m_codec.ProbeDecoder()) m_codec.OpenDecoder();
}

CQmvPlayer::~CQmvPlayer() { Close(); }

void CQmvPlayer::NotPlayable() {
  if (m_parts.events.notPlayable) m_parts.events.notPlayable();
}

// The playback decoder is made before the lock is taken; on failure nothing changes. m_ready is
// set last, so Play, Pause and Seek ignore calls until the picture, feeder and clock all exist.
bool CQmvPlayer::SetUp(const QmvHeader& header) {
  auto playback = OpenDecoder(m_parts.decoders, header);
  if (!playback) return false;
  std::lock_guard lock(m_mutex);
  m_header = header;
  m_picture = std::make_unique<CQmvPicture>(static_cast<int>(header.width), static_cast<int>(header.height),
                                            std::move(playback), m_parts.pauseMark);
  m_feeder = std::make_unique<CQmvSoundFeeder>(m_file, m_sound, m_codec, *m_parts.output, *m_parts.clock,
                                               [this](std::uint32_t number, std::stop_token stop) {
                                                 return WaitForChunk(number, stop);
                                               });
  QmvVideoClockEvents clockEvents{[this] { OnNewPicture(); }, [this] { OnFramesRanOut(); },
                                  [this](std::uint32_t frame, std::stop_token stop) {
                                    return WaitForFrames(frame, stop);
                                  }};
  m_clock = std::make_unique<CQmvVideoClock>(m_file, m_video, *m_picture, *m_parts.clock,
                                             QmvMsPerFrame(header.microSecPerFrame), clockEvents);
  m_shownPicture = m_picture.get();
  m_ready = true;
  return true;
}

// A second start of either kind returns false. On failure FinishIndex still marks the index done,
// so no waiter blocks.
bool CQmvPlayer::StartLocal(const std::string& path) {
  // The threads of a first start read the file, the lists and the picture.
  if (m_started.exchange(true)) return false;
  std::array<std::uint8_t, kQmvHeaderBytes> bytes{};
  std::optional<QmvHeader> header;
  if (m_file.Open(path) && m_file.ReadAt(0, bytes)) header = ParseQmvHeader(bytes, QmvStart::kLocal);
  if (!header || !SetUp(*header)) {
    FinishIndex();
    NotPlayable();
    return false;
  }
  m_index = std::jthread([this](std::stop_token stop) { Index(stop, nullptr); });
  return true;
}

// The header is not in yet, so SetUp runs on the index thread. The progress is held by reference
// and must live until Close has joined that thread.
bool CQmvPlayer::StartWeb(const std::string& path, CDownloadProgress& progress) {
  if (m_started.exchange(true)) return false;
  if (!m_file.Open(path)) {
    FinishIndex();
    NotPlayable();
    return false;
  }
  m_index = std::jthread([this, &progress](std::stop_token stop) { Index(stop, &progress); });
  return true;
}

void CQmvPlayer::Index(std::stop_token stop, CDownloadProgress* progress) {
  if (progress) {
    std::array<std::uint8_t, kQmvHeaderBytes> bytes{};
    std::optional<QmvHeader> header;
    // Waits until at least the header's bytes are in the file. A stop here ends the index without
    // a notPlayable event.
    if (progress->WaitForMoreThan(kQmvHeaderBytes - 1, stop) && m_file.ReadAt(0, bytes))
      header = ParseQmvHeader(bytes, QmvStart::kWeb);
    if (!header || !SetUp(*header)) {
      FinishIndex();
      if (!stop.stop_requested()) NotPlayable();
      return;
    }
  }
  std::unique_ptr<IAviVideoDecoder> thumbnailDecoder = OpenDecoder(m_parts.decoders, m_header);
  QmvWalkEvents events{m_parts.events.progress, m_parts.events.firstPicture};
  CQmvStreamPictures pictures(m_file, m_header, QmvThumbnailInterval(m_header.videoFrames, m_parts.subnail),
                              std::move(thumbnailDecoder), *m_picture, m_thumbnails, events);
  CGrowthListener listener(pictures, m_indexGrowth);
  CQmvStreamWalk walk(m_file, m_header, m_sound, m_video, listener);
  if (progress)
    walk.RunWeb(*progress, stop);
  else
    walk.RunLocal(stop);
  // The thumbnails are finished only when the walk was not stopped.
  if (!stop.stop_requested()) pictures.Finish();
  FinishIndex();
}

// The flag is set before the notice, so a woken predicate sees it.
void CQmvPlayer::FinishIndex() {
  m_indexDone = true;
  m_indexGrowth.Notify();
}

// Called from the clock when the next frame is not yet indexed. Once the index is done it answers
// at once. Otherwise sound output pauses until enough is indexed to go on. Example: with 10 sound
// chunks indexed it waits for 14 chunks, and for frames up to the later of frame and
// FrameForChunk(14).
bool CQmvPlayer::WaitForFrames(std::uint32_t frame, std::stop_token stop) {
  if (m_indexDone) return m_video.At(frame).has_value();
  // The header does not change once the clock runs, so no lock is needed
  // here (Pause, Seek and Close hold it while they join this thread).
  m_parts.output->SetPaused(true);
  const std::uint32_t chunks = m_sound.Count() + kResumeChunks;
  const std::uint32_t frames = std::max(frame, FrameForChunk(chunks));
  m_indexGrowth.WaitUntil(
      [&] { return m_indexDone.load() || (m_sound.Count() >= chunks && m_video.Count() >= frames); }, stop);
  if (stop.stop_requested()) return false;
  // Either way the sound goes on: to play on, or to play out its last chunks.
  m_parts.output->SetPaused(false);
  return m_video.At(frame).has_value();
}

// False when stopped, or when the index finished without reaching chunk number.
bool CQmvPlayer::WaitForChunk(std::uint32_t number, std::stop_token stop) {
  m_indexGrowth.WaitUntil([&] { return m_indexDone.load() || m_sound.Count() >= number; }, stop);
  return !stop.stop_requested() && m_sound.At(number).has_value();
}

// The threads are stopped before their next chunk and frame are read back as cursors, so a later
// Play resumes exactly there.
void CQmvPlayer::StopPlayingLocked() {
  m_feeder->Stop();
  m_clock->Stop();
  m_parts.output->SetPaused(true);
  m_parts.output->Clear();
  m_codec.ResetStream();
  m_soundCursor = m_feeder->NextChunk();
  m_videoCursor = m_clock->NextFrame();
}

std::uint32_t CQmvPlayer::FrameForChunk(std::uint32_t a) const {
  // Frames count from 1, so chunk times before the first frame still map to frame 1.
  return std::max<std::uint32_t>(1, QmvFrameForChunk(m_header.microSecPerFrame, a));
}

// Decodes from the nearest key frame at or before v (or frame 1) up to v-1, leaving the frame
// before v shown and the cursor on v. Example: v=10 with key frame 7 decodes 7, 8 and 9. An
// unreadable chunk is passed empty; a frame that is not indexed ends the run.
void CQmvPlayer::ShowFrameBeforeLocked(std::uint32_t v) {
  std::uint32_t key = v;
  while (key > 1) {
    const auto node = m_video.At(key);
    if (node && (node->flags & kQmvKeyFrame)) break;
    --key;
  }
  std::vector<std::vector<std::uint8_t>> chunks;
  std::vector<std::uint32_t> flags;
  for (std::uint32_t n = key; n < v; ++n) {
    const auto node = m_video.At(n);
    if (!node) break;
    chunks.emplace_back(node->length);
    if (!m_file.ReadAt(node->position, chunks.back())) chunks.back().clear();
    flags.push_back(node->flags);
  }
  m_picture->DecodeRun(chunks, flags);
  m_videoCursor = v;
}

void CQmvPlayer::Play() {
  std::lock_guard lock(m_mutex);
  if (!m_ready || (m_state == State::kPlaying && !m_ended)) return;
  // After an end the threads are stopped and play starts over from chunk 1 and frame 1.
  if (m_ended.exchange(false)) {
    StopPlayingLocked();
    m_soundCursor = 1;
    m_videoCursor = 1;
  }
  // Nothing has been indexed up to either cursor yet.
  if (m_sound.Count() < m_soundCursor && m_video.Count() < m_videoCursor) return;
  m_state = State::kPlaying;
  m_parts.output->SetPaused(false);
  m_feeder->Start(m_soundCursor);
  m_clock->Start(m_videoCursor);
}

void CQmvPlayer::Pause() {
  std::lock_guard lock(m_mutex);
  if (!m_ready || m_state != State::kPlaying || m_ended) return;
  m_state = State::kPaused;
  StopPlayingLocked();
  // Example: a sound cursor of 10 backs up to chunk 7 and the frame FrameForChunk(7). If that
  // frame is not indexed, the cursors stay where the threads stopped and no picture is redrawn.
  const std::uint32_t a = m_soundCursor > kBackUpChunks ? m_soundCursor - kBackUpChunks : 1;
  const std::uint32_t v = FrameForChunk(a);
  if (!m_video.At(v)) return;
  m_soundCursor = a;
  ShowFrameBeforeLocked(v);
  m_picture->DrawPauseMark();
}

void CQmvPlayer::Seek(std::uint32_t n) {
  std::lock_guard lock(m_mutex);
  // n must lie from 1 to the indexed chunk count.
  if (!m_ready || n == 0 || n > m_sound.Count()) return;
  const std::uint32_t a = n > kBackUpChunks ? n - kBackUpChunks : 1;
  const std::uint32_t v = FrameForChunk(a);
  if (!m_video.At(v)) return;  // checked before anything stops
  // Worked out before the threads stop; a play that had ended becomes paused.
  const bool playing = m_state == State::kPlaying && !m_ended;
  if (m_state == State::kPlaying) StopPlayingLocked();
  m_state = playing ? State::kPlaying : State::kPaused;
  m_ended = false;
  m_soundCursor = a;
  ShowFrameBeforeLocked(v);
  if (playing) {
    m_parts.output->SetPaused(false);
    m_feeder->Start(m_soundCursor);
    m_clock->Start(m_videoCursor);
  } else {
    m_picture->DrawPauseMark();
  }
}

void CQmvPlayer::OnFramesRanOut() {
  // On the clock's own thread, which Pause, Seek and Close may be joining
  // under the lock: only the flag moves here, and the next Play starts over.
  m_ended = true;
  if (m_parts.events.ended) m_parts.events.ended();
}

void CQmvPlayer::OnNewPicture() {
  // One notice until the picture is read: a slow reader is not flooded.
  if (!m_pictureUnread.exchange(true) && m_parts.events.newPicture) m_parts.events.newPicture();
}

void CQmvPlayer::SetVolume(std::uint32_t volume) {
  // Skipped when there is no output.
  if (m_parts.output) m_parts.output->SetVolume(QmvVolumeHundredthsOfDb(volume));
}

void CQmvPlayer::Close() {
  // Joined without the lock, because the index thread's SetUp takes it.
  if (m_index.joinable()) {
    m_index.request_stop();
    m_index.join();
  }
  std::lock_guard lock(m_mutex);
  // The feeder and clock exist only after SetUp.
  if (m_ready) {
    m_feeder->Stop();
    m_clock->Stop();
    m_parts.output->Clear();
  }
  m_state = State::kPaused;
  m_ready = false;
  m_codec.Close();
}

CQmvPlayer::State CQmvPlayer::CurrentState() const {
  std::lock_guard lock(m_mutex);
  // A play that ran out of frames reads as paused.
  return m_ended && m_state == State::kPlaying ? State::kPaused : m_state;
}

std::uint32_t CQmvPlayer::SoundCursor() const {
  std::lock_guard lock(m_mutex);
  return m_soundCursor;
}

std::uint32_t CQmvPlayer::VideoCursor() const {
  std::lock_guard lock(m_mutex);
  return m_videoCursor;
}

// -1 before SetUp. Otherwise the next chunk's number less one, e.g. 0 at cursor 1.
std::int64_t CQmvPlayer::CurrentSoundChunk() const {
  std::lock_guard lock(m_mutex);
  if (!m_ready) return -1;
  const std::uint32_t next = m_state == State::kPlaying ? m_feeder->NextChunk() : m_soundCursor;
  return static_cast<std::int64_t>(next) - 1;
}

// 0 before SetUp.
int CQmvPlayer::PictureWidth() const {
  std::lock_guard lock(m_mutex);
  return m_picture ? m_picture->Width() : 0;
}

int CQmvPlayer::PictureHeight() const {
  std::lock_guard lock(m_mutex);
  return m_picture ? m_picture->Height() : 0;
}

std::vector<std::uint8_t> CQmvPlayer::Picture() const {
  // Cleared before the copy, so a frame shown during it is told again.
  m_pictureUnread = false;
  // Only the picture's own lock: the notice's thread may read it while
  // Pause holds the player's lock and joins that thread.
  const CQmvPicture* picture = m_shownPicture.load();
  // An empty vector before SetUp.
  return picture ? picture->Copy() : std::vector<std::uint8_t>{};
}
