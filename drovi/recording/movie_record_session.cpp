/*
 * Owns the recording page's composer, movie player, music graph and silent sound, and keeps their
 * attach and teardown order. A process-wide maker, swapped under its own mutex, builds the
 * composers. The composer pointer is shared with the camera thread through m_composerMutex.
 */
#include "drovi/recording/movie_record_session.h"

#include <utility>

namespace {

std::mutex g_makerMutex;
MovieComposerMaker g_maker;

}  // namespace

std::unique_ptr<CMovieComposer> MakeMovieComposer(CMovieComposer::EMode mode) {
  MovieComposerMaker maker;
  {
    std::lock_guard lock(g_makerMutex);
    // The maker is copied out so it runs outside the lock; a maker that installs another maker
    // then does not deadlock.
    maker = g_maker;
  }
  if (maker) return maker(mode);
  return std::make_unique<CMovieComposer>(mode);
}

MovieComposerMaker SetMovieComposerMaker(MovieComposerMaker maker) {
  std::lock_guard lock(g_makerMutex);
  return std::exchange(g_maker, std::move(maker));
}

CMovieRecordSession::CMovieRecordSession(Hooks hooks) : m_hooks(std::move(hooks)) {}

CMovieRecordSession::~CMovieRecordSession() { Teardown(); }

CMovieComposer* CMovieRecordSession::ReplaceComposer(std::unique_ptr<CMovieComposer> composer) {
  // Teardown takes m_composerMutex itself, so it runs before the lock is taken here; its summary
  // is discarded.
  Teardown();
  std::lock_guard lock(m_composerMutex);
  m_composer = std::move(composer);
  return m_composer.get();
}

void CMovieRecordSession::SetPlayer(std::unique_ptr<CMoviePlayer> player) {
  DeletePlayer();
  m_player = std::move(player);
  if (m_player) m_player->AttachComposer(m_composer.get());
}

void CMovieRecordSession::DeletePlayer() {
  if (m_player) {
    m_player->AttachComposer(nullptr);
    m_player->Pause();
  }
  m_player.reset();  // joins its threads: no frame is in flight afterwards
  // The silent sound goes only after the player attached to it is gone.
  m_silence.reset();
}

bool CMovieRecordSession::RouteMovieSound() {
  if (!m_player) return false;
  // A result of 1 means the player's sound now reaches the composer. Otherwise the player is
  // attached to a silent sound built on the composer instead.
  if (m_player->ReplaceAudioRenderer() == 1) return true;
  m_silence = std::make_unique<CMovieSilentSound>(m_composer.get());
  m_player->AttachComposer(m_silence.get());
  return false;
}

void CMovieRecordSession::SetMusic(std::unique_ptr<CAudioPlaybackGraph> music) {
  DeleteMusic();
  m_music = std::move(music);
  if (m_music) m_music->AttachComposer(m_composer.get());
}

void CMovieRecordSession::DeleteMusic() {
  if (m_music) {
    m_music->AttachComposer(nullptr);
    m_music->Pause();
  }
  m_music.reset();
}

void CMovieRecordSession::DetachProducers() {
  if (m_player) m_player->AttachComposer(nullptr);
  if (m_silence) m_silence->SetTarget(nullptr);
  if (m_music) m_music->AttachComposer(nullptr);
}

RecordingSummary CMovieRecordSession::Teardown() {
  if (m_hooks.microphoneOff) m_hooks.microphoneOff();
  if (m_hooks.clearPageSink) m_hooks.clearPageSink();
  DetachProducers();
  RecordingSummary summary;
  if (m_composer) {
    // The counts are read after Stop, so they are final.
    m_composer->Stop();
    summary.recorded = true;
    summary.hasError = m_composer->HasError();
    summary.errorText = m_composer->ErrorText();
    summary.framesQueued = m_composer->FramesQueued();
    summary.framesWritten = m_composer->FramesWritten();
    summary.blocksWritten = m_composer->BlocksWritten();
    summary.framesCompressed = m_composer->FramesCompressed();
    summary.soundBlocksMixed = m_composer->SoundBlocksMixed();
    summary.musicBlocks = m_composer->MusicBlocks();
  }
  DeletePlayer();
  DeleteMusic();
  // The buffers are released only after the producers' threads have been joined.
  if (m_composer) m_composer->ReleaseBuffers();
  std::unique_ptr<CMovieComposer> composer;
  {
    // Waits for a camera frame that is still inside the composer.
    std::lock_guard lock(m_composerMutex);
    composer = std::move(m_composer);
  }
  // The composer is destroyed outside the lock; a camera frame that arrives meanwhile finds no
  // composer and gets 0.
  composer.reset();
  return summary;
}

int CMovieRecordSession::OnCamFrame(std::uint32_t timeMs, const std::uint8_t* frame, std::uint32_t size) {
  // Returns 1 once the frame was handed over, and 0 after Teardown has cleared the composer.
  std::lock_guard lock(m_composerMutex);
  if (!m_composer) return 0;
  m_composer->OnCamFrame(timeMs, frame, size);
  return 1;
}
