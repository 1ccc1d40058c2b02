// Setup, start, stop, music and the page's view of the engine.
#include "drovi/recording/lecture_recorder.h"

#include <cstdio>
#include <utility>

#include "media/avi_frame_rate.h"
#include "media/avi_writer.h"
#include "media/pcm_block.h"
#include "platform/message_box.h"

namespace {

// The stop message; Stop fills in the error number.
constexpr const char* kStoppedText = "녹화 종료 되었습니다. Error=%d";
constexpr const char* kNoFileNameText = "저장할 파일이 설정되지 않았습니다.";
// The players' level table runs to 20; the engine's levels to 16.
constexpr int kPlayerLevelOffset = 4;

// A codec set counts as given when either factory is set; otherwise the installed codecs are used.
bool HasCodecs(const AviCodecSet& codecs) { return codecs.makeVideoCompressor || codecs.makeAudioEncoder; }

}  // namespace

CLectureRecorder::CLectureRecorder() : CLectureRecorder(Parts{}) {}

// A null clock or an empty player factory falls back to the steady clock or
// MakeLectureMusicPlayer. The meter copies for microphone and music start as one zeroed block
// each, so they read silence before the first block; the movie copy starts empty.
CLectureRecorder::CLectureRecorder(Parts parts)
    : m_clock(parts.clock != nullptr ? parts.clock : &SteadyClock()),
      m_codecs(HasCodecs(parts.codecs) ? std::move(parts.codecs) : InstalledAviCodecs()),
      m_openSink(std::move(parts.openSink)),
      m_makeMusicPlayer(parts.makeMusicPlayer ? std::move(parts.makeMusicPlayer) : MakeLectureMusicPlayer),
      m_soundFormat(Pcm16Format(kPcmSampleRate, kPcmChannels)),
      m_micCopy(kPcmBlockBytes, 0),
      m_musicCopy(kPcmBlockBytes, 0) {
  // No compressor exists yet, so this sets the 640 × 480 input format.
  SetFrameSize(kDefaultWidth, kDefaultHeight);
}

CLectureRecorder::~CLectureRecorder() {
  // The player's threads call OnMusicBlock: they go first.
  m_music.reset();
  Shutdown();
}

void CLectureRecorder::SetMicLevel(int level) { m_micLevel = ClampPcmLevel(level); }

void CLectureRecorder::SetMusicLevel(int level) {
  m_musicLevel = ClampPcmLevel(level);
  // Example: level 16 sets the player to 20, the top of its table.
  if (m_music) m_music->SetVolumeLevel(m_musicLevel + kPlayerLevelOffset);
}

void CLectureRecorder::SetMovieLevel(int level) { m_movieLevel = ClampPcmLevel(level); }

void CLectureRecorder::SetFrameSize(int width, int height) {
  if (m_compressor) return;  // the compressor is open for the size it was given
  m_inputFormat = Rgb24Format(width, height);
}

void CLectureRecorder::SetError(int number, const std::string& text) {
  std::lock_guard lock(m_errorMutex);
  // Only the first error is kept, so the number and text name the first failure; the text is set
  // before the number.
  if (m_error != kErrorNone) return;
  m_errorText = text;
  m_error = number;
}

std::string CLectureRecorder::ErrorText() const {
  std::lock_guard lock(m_errorMutex);
  return m_errorText;
}

bool CLectureRecorder::OpenOutput() {
  // Refused once started or already open, so a second call cannot replace the writer.
  if (m_started || m_writer) return false;
  if (m_fileName.empty()) {
    SetError(kErrorCannotCreateFile, kNoFileNameText);
    ShowMessageBox(kNoFileNameText);
    return false;
  }
  // The compressor of the video thread: the first installed "XVID".
  std::unique_ptr<IAviVideoCompressor> compressor;
  if (m_codecs.makeVideoCompressor) compressor = m_codecs.makeVideoCompressor();
  // The compressor must exist, accept the input format and report a non-zero largest output size.
  if (!compressor || !compressor->Open(m_inputFormat) || compressor->MaxCompressedSize() == 0) {
    SetError(kErrorNoXvid, CAviWriter::kXvidMissingText);
    ShowMessageBox(CAviWriter::kXvidMissingText);
    return false;
  }
  compressor->SetFramePeriod(AviCompressorFramePeriod(AviFrameRateForCode(m_mode)));

  auto writer = std::make_unique<CAviWriter>(m_inputFormat, &m_soundFormat, m_mode, m_codecs);
  if (!writer->HasVideoCompressor()) {  // the writer has told the user
    SetError(kErrorNoXvid, CAviWriter::kXvidMissingText);
    return false;
  }
  // With a sink opener the writer writes to the sink it returns; otherwise it creates the file
  // itself.
  const bool opened = m_openSink ? writer->OpenSink(m_openSink(m_fileName)) : writer->OpenFile(m_fileName);
  if (!opened) {
    // A writer without an AC-3 encoder gives error 3 and no further message box.
    if (!writer->HasAudioEncoder()) {  // told by the writer as well
      SetError(kErrorNoAc3, CAviWriter::kAc3MissingText);
    } else {
      SetError(kErrorCannotCreateFile, writer->ErrorText());
      ShowMessageBox(writer->ErrorText());
    }
    return false;
  }
  // The compressor and writer are kept only when everything opened; on any failure above both are
  // destroyed, so OpenOutput can be called again.
  m_compressedFormat = compressor->OutputFormat();
  m_compressor = std::move(compressor);
  m_writer = std::move(writer);
  return true;
}

bool CLectureRecorder::SetMusicFile(const std::string& path) {
  m_musicOn = false;
  m_music.reset();  // joins the player's threads before the list changes
  m_musicQueue.Clear();
  std::unique_ptr<ILectureMusicPlayer> player = m_makeMusicPlayer();
  // On failure the old player is already gone, so music stays off with no player.
  if (!player || !player->Open(path, this)) return false;
  // The new player gets the current music level before it plays.
  player->SetVolumeLevel(m_musicLevel + kPlayerLevelOffset);
  m_music = std::move(player);
  m_musicOn = true;
  return true;
}

bool CLectureRecorder::RestartMusic(const std::string& path) {
  m_musicOn = false;
  m_music.reset();  // no block of the old player counts after this
  // The page's music time restarts with the new file.
  m_musicBlocks = 0;
  if (!SetMusicFile(path)) return false;
  // Unlike SetMusicFile, this starts the new player at once, whether recording or not.
  m_music->Run();
  return true;
}

void CLectureRecorder::PauseMusic() {
  m_musicOn = false;
  if (m_music) m_music->Pause();
}

void CLectureRecorder::ResumeMusic() {
  if (!m_music) return;
  m_musicOn = true;
  // When not recording only the flag is set, and Start runs the player.
  if (m_running) m_music->Run();
}

void CLectureRecorder::DetachMusic() {
  m_musicOn = false;
  m_music.reset();
}

bool CLectureRecorder::Start() {
  if (!m_writer || m_started) return false;
  m_started = true;
  m_stopped = false;
  m_writerDone = false;
  // Fresh gate, lists and counts for this recording; the music list and the music count are left
  // as they are.
  m_writerGate.Reset();
  m_videoQueue.Reset();
  m_movieQueue.Clear();
  m_previousMic.clear();
  m_micBlocks = 0;

  if (m_mic != nullptr) {
    m_mic->SetLectureEngine(this);
    m_mic->SetLectureRouting(true);
  }
  // Running is set before the microphone clock is reset and the music runs, so their first blocks
  // are taken.
  m_running = true;
  if (m_mic != nullptr) m_mic->ResetClock();
  if (m_musicOn && m_music) m_music->Run();

  // The writer thread starts before the video thread, which runs only with a frame source.
  m_writerThread = std::jthread([this](std::stop_token stop) { WriterLoop(stop); });
  if (m_source != nullptr) {
    m_videoThread = std::jthread([this](std::stop_token stop) { VideoLoop(stop); });
  } else {
    m_videoQueue.End();  // a recording of sound only
  }
  return true;
}

void CLectureRecorder::Shutdown() {
  // Running goes off first, so inputs that arrive during shutdown are ignored.
  m_running = false;
  if (m_started && m_mic != nullptr) m_mic->Detach();
  if (m_musicOn && m_music) m_music->Pause();
  // The video thread first: once it has gone the writer has every frame.
  if (m_videoThread.joinable()) {
    m_videoThread.request_stop();
    m_videoThread.join();
  }
  // The list is ended after the join, so no frame can be queued behind the end; this also runs
  // when no video thread was started.
  m_videoQueue.End();
  m_micQueue.Close();
  if (m_writerThread.joinable()) {
    m_writerThread.request_stop();  // only ends a wait for the third block
    m_writerThread.join();
  } else {
    // Without a writer thread the file is finished here, on the calling thread.
    FinishFile();  // opened and never started
  }
}

void CLectureRecorder::Stop() {
  if (!m_started || m_stopped) return;
  Shutdown();
  m_stopped = true;
  char text[96];
  std::snprintf(text, sizeof text, kStoppedText, m_error.load());
  ShowMessageBox(text);
  // With the compressor released, SetFrameSize takes effect again.
  m_compressor.reset();
}

std::vector<std::uint8_t> CLectureRecorder::GetMicBlockCopy() const {
  // Returned by value, so the caller's copy stays as it is when the next block comes.
  std::lock_guard lock(m_copyMutex);
  return m_micCopy;
}

std::vector<std::uint8_t> CLectureRecorder::GetMusicBlockCopy() const {
  std::lock_guard lock(m_copyMutex);
  return m_musicCopy;
}

std::vector<std::uint8_t> CLectureRecorder::GetLastMovieSound() const {
  std::lock_guard lock(m_copyMutex);
  return m_movieCopy;
}

// Each counter is read on its own, so the set is not a snapshot of one instant.
LectureRecorderCounters CLectureRecorder::Counters() const {
  LectureRecorderCounters counters;
  counters.micBlocks = m_micBlocks;
  counters.musicBlocks = m_musicBlocks;
  counters.movieSoundBlocks = m_movieBlocks;
  counters.framesCaptured = m_framesCaptured;
  counters.droppedFrames = m_droppedFrames;
  counters.wrongSizeFrames = m_wrongSizeFrames;
  counters.tickCounter = m_tickCounter;
  counters.framesInLastTick = m_framesInLastTick;
  counters.audioChunks = m_audioChunks;
  counters.writerBlocks = m_writerBlocks;
  counters.videoChunks = m_videoChunks;
  counters.liveRecords = m_liveRecords.load(std::memory_order_relaxed);
  counters.pendingMicBlocks = static_cast<int>(m_micQueue.Size());
  return counters;
}

std::vector<LectureStatusText> CLectureRecorder::StatusTexts() const {
  const LectureRecorderCounters c = Counters();
  std::vector<LectureStatusText> texts;
  char text[48];
  // The tick texts appear only once a tick has been seen.
  if (m_tickSeen) {
    // Example: a tick counter of 37 and 4 frames give "00007/04".
    std::snprintf(text, sizeof text, "%05d/%02d", static_cast<int>(c.tickCounter / 5), c.framesInLastTick);
    texts.push_back({77, 268, text});
    if (m_showCounter) {
      std::snprintf(text, sizeof text, "%08d", static_cast<int>(c.framesCaptured));
      texts.push_back({77, 314, text});
    }
  }
  if (c.micBlocks > 0) texts.push_back({77, 291, LectureBlockTime(c.micBlocks)});
  if (c.musicBlocks > 0) texts.push_back({77, 337, LectureBlockTime(c.musicBlocks)});
  if (c.movieSoundBlocks > 0) {
    // Example: 10 movie-sound blocks give "00002 FR".
    std::snprintf(text, sizeof text, "%05d FR", c.movieSoundBlocks / 4);
    texts.push_back({77, 383, text});
  }
  if (c.audioChunks > 0) texts.push_back({188, 335, LectureBlockTimeHundredths(c.audioChunks)});
  if (c.writerBlocks > 0) texts.push_back({317, 335, LectureBlockTimeHundredths(c.writerBlocks, false)});
  return texts;
}
