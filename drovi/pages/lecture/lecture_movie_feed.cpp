/*
 * Carries movie frames from the player's delivery thread to the board on the UI thread. The player
 * writes into a mailbox shared through shared_ptr. The mailbox keeps only the newest frame and
 * posts one UI call at a time, and each call holds only a weak reference. Open loads the
 * subtitles, opens the player and hands both to the board; Release undoes all of this in the order
 * the header gives.
 */
#include "drovi/pages/lecture/lecture_movie_feed.h"

#include <filesystem>
#include <system_error>

#include "drovi/pages/lecture/lecture_board_link.h"
#include "drovi/recording/movie_record_names.h"
#include "media/movie_player.h"
#include "media/sami_reader.h"
#include "platform/ui_thread.h"

// The newest frame from the player's thread, waiting for the UI thread. A
// call already queued takes whatever frame is newest when it runs, so the
// queue never holds more than one call. Closed when the feed lets go of the
// player: a call still queued then does nothing.
class CLectureMovieFeed::CMailbox final : public ILectureMovieFrameInput {
 public:
  explicit CMailbox(CLectureMovieFeed* feed) : m_feed(feed) {}

  void OnMovieFrame(std::uint32_t timeMs, const std::uint8_t* frame, std::uint32_t size) override {
    bool post = false;
    {
      std::lock_guard lock(m_mutex);
      // A closed mailbox drops the frame.
      if (m_feed == nullptr) return;
      // The bytes are copied here, so the player's buffer is not needed once this call returns.
      m_frame.assign(frame, frame + size);
      m_timeMs = timeMs;
      m_fresh = true;
      // A call is posted only when none is pending, and the pending call picks up whichever frame
      // is newest when it runs.
      post = !m_queued;
      m_queued = true;
    }
    if (post) {
      // The posted call holds only a weak reference. If the mailbox has been destroyed before the
      // call runs, the call does nothing.
      std::weak_ptr<CMailbox> self = m_self;
      PostToUiThread([self] {
        if (const std::shared_ptr<CMailbox> mailbox = self.lock()) mailbox->Deliver();
      });
    }
  }

  // The newest frame into frame (swapped); false when there is none.
  bool Take(std::vector<std::uint8_t>& frame, std::uint32_t& timeMs) {
    std::lock_guard lock(m_mutex);
    if (!m_fresh) return false;
    // The swap hands the caller's old vector back to the mailbox, which reuses it for the next
    // frame.
    frame.swap(m_frame);
    timeMs = m_timeMs;
    m_fresh = false;
    return true;
  }

  void Close() {
    std::lock_guard lock(m_mutex);
    m_feed = nullptr;
    m_fresh = false;
  }

  void SetSelf(const std::shared_ptr<CMailbox>& self) { m_self = self; }

 private:
  void Deliver() {
    CLectureMovieFeed* feed;
    {
      std::lock_guard lock(m_mutex);
      // The queued flag is cleared before the frame is taken, so a frame arriving from now on
      // posts a new call.
      m_queued = false;
      feed = m_feed;
    }
    if (feed != nullptr) feed->ShowPending();  // on the UI thread, where Close is called too
  }

  std::mutex m_mutex;
  CLectureMovieFeed* m_feed;
  std::weak_ptr<CMailbox> m_self;
  std::vector<std::uint8_t> m_frame;
  std::uint32_t m_timeMs = 0;
  bool m_fresh = false;
  bool m_queued = false;
};

CLectureMovieFeed::CLectureMovieFeed(CLectureBoardLink& board, std::function<void(std::uint32_t)> onPosition)
    : m_board(board), m_onPosition(std::move(onPosition)) {}

CLectureMovieFeed::~CLectureMovieFeed() { Release(); }

// Any movie already loaded is released first.
bool CLectureMovieFeed::Open(const std::string& path) {
  Release();
  const std::string subtitlePath = SubtitlePathFor(path);
  std::error_code error;
  if (std::filesystem::is_regular_file(std::filesystem::u8path(subtitlePath), error)) {
    auto reader = std::make_unique<CSamiReader>();
    // The reader is kept only when Load returns 1.
    if (reader->Load(subtitlePath) == 1) m_subtitles = std::move(reader);
  }
  auto mailbox = std::make_shared<CMailbox>(this);
  // The mailbox stores a weak pointer to itself so that OnMovieFrame can capture it in the posted
  // call.
  mailbox->SetSelf(mailbox);
  auto player = std::make_unique<CMoviePlayer>();
  player->SetLecturePage(mailbox.get());
  // On failure the player and subtitles are dropped, and the local mailbox goes with them when
  // Open returns.
  if (player->OpenForLecture(path) != 1) {
    player.reset();
    m_subtitles.reset();
    return false;
  }
  player->GetVideoSize(m_width, m_height);
  m_mailbox = std::move(mailbox);
  m_player = std::move(player);
  m_path = path;
  // The board is given the subtitles only after the movie has opened.
  m_board.SetSubtitles(m_subtitles.get());
  return true;
}

void CLectureMovieFeed::Release() {
  m_player.reset();  // joins the player's threads: no more frames or sound
  if (m_mailbox) m_mailbox->Close();
  m_mailbox.reset();
  // The board's frame is cleared only when a movie had been loaded.
  if (!m_path.empty()) m_board.ClearMovieFrame();
  m_board.SetSubtitles(nullptr);
  m_subtitles.reset();
  m_path.clear();
  m_width = 0;
  m_height = 0;
}

// Both values are 0 when no movie is loaded.
std::int64_t CLectureMovieFeed::PositionMs() const { return m_player ? m_player->GetPosition() : 0; }
std::int64_t CLectureMovieFeed::DurationMs() const { return m_player ? m_player->GetDurationMs() : 0; }

// Sets the volume and attaches the engine before Run, so playback starts already bound to them.
void CLectureMovieFeed::PlayInto(ILectureEngineInput* engine, int level) {
  if (!m_player) return;
  m_player->SetVolumeLevel(level);
  m_player->AttachLectureRecorder(engine);
  m_player->Run();
}

void CLectureMovieFeed::SetLevel(int level) {
  if (m_player) m_player->SetVolumeLevel(level);
}

void CLectureMovieFeed::Pause() {
  if (m_player) m_player->Pause();
}

void CLectureMovieFeed::ShowPending() {
  std::uint32_t timeMs = 0;
  // Returns without doing anything when the mailbox is closed or when no new frame has arrived
  // since the last call.
  if (!m_mailbox || !m_mailbox->Take(m_shown, timeMs)) return;
  m_board.ShowMovieFrame(m_width, m_height, m_shown.data(), m_shown.size(), timeMs, m_subtitles.get());
  ++m_framesShown;
  if (m_onPosition) m_onPosition(timeMs);
}
