#include "drovi/recording/movie_composer.h"

#include <algorithm>
#include <chrono>

#include "drovi/recording/movie_composer_speaker.h"
#include "media/avi_writer.h"
#include "media/pcm_block.h"
#include "media/sami_reader.h"

namespace {

using namespace std::chrono_literals;

// How long the last block waits for each of its frames that has not yet come
// from the player: a frame late by up to four blocks still makes it.
constexpr auto kLastFramesWait = 1s;

std::unique_ptr<CFrameRecord> MakeRecord(std::uint32_t timeMs, const std::uint8_t* bytes, std::uint32_t size) {
  auto record = std::make_unique<CFrameRecord>();
  record->SetData(timeMs, bytes, size);
  return record;
}

void KeepBlock(std::vector<std::uint8_t>& store, const std::uint8_t* block, std::uint32_t size) {
  store.assign(block, block + size);
}

}  // namespace

CMovieComposer::CMovieComposer(EMode mode, const AviCodecSet& codecs, std::unique_ptr<IMovieComposerMonitor> speaker)
    : m_mode(mode),
      m_codecs(codecs),
      m_speaker(speaker ? std::move(speaker) : std::make_unique<CMovieComposerSpeaker>()),
      m_musicLevel(kPcmLevelFull) {}

CMovieComposer::~CMovieComposer() {
  Stop();
  m_gate.Close();
}

void CMovieComposer::SetSourceSize(int width, int height) {
  std::lock_guard lock(m_pictureMutex);
  m_compositor.SetSourceSize(width, height);
}

void CMovieComposer::SetFrameSize(int width, int height, bool fill) {
  std::lock_guard lock(m_pictureMutex);
  m_compositor.SetFrameSize(width, height, fill);
}

void CMovieComposer::SetPlacement(int code) {
  std::lock_guard lock(m_pictureMutex);
  m_compositor.SetPlacement(code);
}

bool CMovieComposer::LoadMarkPicture(const std::string& path) {
  std::lock_guard lock(m_pictureMutex);
  return m_compositor.LoadMarkPicture(path);
}

bool CMovieComposer::LoadSubtitles(const std::string& path) {
  auto reader = std::make_unique<CSamiReader>();
  const bool loaded = reader->Load(path) == 1;
  if (loaded) reader->Rewind();
  std::lock_guard lock(m_pictureMutex);
  m_subtitles = loaded ? std::move(reader) : nullptr;
  return loaded;
}

bool CMovieComposer::HasSubtitles() const {
  std::lock_guard lock(m_pictureMutex);
  return m_subtitles != nullptr;
}

void CMovieComposer::SetFrameRate(std::uint32_t microSecPerFrame) {
  std::lock_guard lock(m_pictureMutex);
  m_pacing.SetFrameRate(microSecPerFrame);
}

void CMovieComposer::SetFrameDropStep(double step) {
  std::lock_guard lock(m_pictureMutex);
  m_pacing.SetDropStep(step);
}

std::uint32_t CMovieComposer::FramePeriodUs() const {
  std::lock_guard lock(m_pictureMutex);
  return m_pacing.FramePeriodUs();
}

void CMovieComposer::SetDuration(std::int64_t ms) {
  std::lock_guard lock(m_pictureMutex);
  m_durationMs = ms;
  m_limit.SetDuration(ms);
}

void CMovieComposer::SkipStart(std::int64_t ms) {
  std::lock_guard lock(m_pictureMutex);
  m_limit.SkipStart(ms);
}

std::int64_t CMovieComposer::BlockLimit() const {
  std::lock_guard lock(m_pictureMutex);
  return m_limit.Limit();
}

void CMovieComposer::SetMusicLevel(int level) { m_musicLevel = ClampPcmLevel(level); }

void CMovieComposer::SetMicLevel(int level) { m_mixer.SetMicLevel(level); }

void CMovieComposer::SetMusicOn(bool on) {
  m_musicOn = on;
  if (!on) m_music.Clear();
}

void CMovieComposer::EndMusic() { FinishMusic(); }

void CMovieComposer::FinishMusic() {
  if (m_musicEnded.exchange(true)) return;
  if (IMovieComposerEvents* owner = m_owner.load()) owner->OnMusicFinished();
}

void CMovieComposer::Fail(const std::string& text) {
  std::lock_guard lock(m_errorMutex);
  if (m_errorText.empty()) m_errorText = text;
}

bool CMovieComposer::HasError() const {
  std::lock_guard lock(m_errorMutex);
  return !m_errorText.empty();
}

std::string CMovieComposer::ErrorText() const {
  std::lock_guard lock(m_errorMutex);
  return m_errorText;
}

// ---- inputs ----------------------------------------------------------------

int CMovieComposer::OnVideoFrame(std::uint32_t timeMs, const std::uint8_t* frame, std::uint32_t size) {
  return OnFrame(timeMs, frame, size);
}

int CMovieComposer::OnCamFrame(std::uint32_t timeMs, const std::uint8_t* frame, std::uint32_t size) {
  return OnFrame(timeMs, frame, size);
}

int CMovieComposer::OnFrame(std::uint32_t timeMs, const std::uint8_t* frame, std::uint32_t size) {
  CMovieComposerInputGate::CPass pass(m_gate);
  IMovieComposerDisplay* display = m_display.load();
  if (!pass || display == nullptr || frame == nullptr) return 1;
  QImage picture;
  bool record = false;
  {
    std::lock_guard lock(m_pictureMutex);
    if (!m_compositor.HasPicture()) return 1;
    // The display and the compressor share the last picture: this frame
    // goes into one they have let go.
    if (m_compositor.PictureIsShared()) {
      m_compositor.ReplacePicture(m_pictureBuffers.Take(m_compositor.Width(), m_compositor.Height()));
    }
    m_compositor.ComposeFrame(frame, size);
    if (m_mode == EMode::kMovie) {
      if (m_subtitles) m_compositor.DrawCaption(m_subtitles->CaptionAt(timeMs), m_subtitles->CaptionFont());
    } else {
      m_compositor.DrawMark();
    }
    picture = m_compositor.Picture();
    // A picture resized during the recording is shown but not recorded: the
    // compressor takes the size the recording started with.
    record = m_running && m_compositor.PictureBytes() == m_recordedPictureBytes && AdmitFrame(timeMs);
  }
  display->OnFrameComposed(picture);
  if (!record) return 1;
  // A movie's frames are counted, not timed: its sink waits for the
  // compressor, which never waits for the sound (AdmitFrame keeps the
  // compressed frames under their cap). A camera frame that finds the raw
  // queue full is left out.
  if (m_mode == EMode::kMovie) {
    if (m_rawFrames.Push(std::move(picture), m_halt.get_token())) ++m_framesQueued;
  } else if (m_rawFrames.TryPush(std::move(picture))) {
    ++m_framesQueued;
  } else {
    ++m_framesDropped;
  }
  return 1;
}

bool CMovieComposer::AdmitFrame(std::uint32_t timeMs) {
  // The frames queued and not yet written wait for their sound; at the cap
  // the newest is left out rather than the sink held up.
  if (m_framesQueued - m_framesWritten >= m_waitingFrameCap) {
    ++m_framesDropped;
    return false;
  }
  if (m_mode == EMode::kCamera) return true;
  if (m_pacing.IsSurplus(timeMs) || !m_pacing.TakeFrame()) {
    ++m_framesDropped;
    return false;
  }
  m_pacing.SlotTaken(timeMs);
  return true;
}

std::int64_t CMovieComposer::WaitingFrameCap() const {
  std::lock_guard lock(m_pictureMutex);
  return m_pacing.FramesForBlocks(kWaitingFrameBlocks);
}

int CMovieComposer::OnAudioBlock(std::uint32_t timeMs, const std::uint8_t* block, std::uint32_t size) {
  CMovieComposerInputGate::CPass pass(m_gate);
  if (!pass || block == nullptr || size == 0) return 1;
  size = std::min<std::uint32_t>(size, kPcmBlockBytes);
  m_speaker->Play(block, size);
  if (!m_running) return 1;
  {
    std::lock_guard lock(m_meterMutex);
    KeepBlock(m_mode == EMode::kCamera ? m_lastCameraSound : m_lastMovieSound, block, size);
  }
  const int silent = m_offset.Take();
  if (silent < 0) return 1;
  for (int i = 0; i < silent; ++i) QueueSound(timeMs, nullptr, kPcmBlockBytes);
  QueueSound(timeMs, block, size);
  return 1;
}

void CMovieComposer::QueueSound(std::uint32_t timeMs, const std::uint8_t* block, std::uint32_t size) {
  RecordPtr record = MakeRecord(timeMs, block, size);
  record->m_tag = 1;
  m_sound.TryPush(std::move(record));
}

int CMovieComposer::OnMusicBlock(std::uint32_t timeMs, const std::uint8_t* block, std::uint32_t size) {
  CMovieComposerInputGate::CPass pass(m_gate);
  if (!pass || block == nullptr || size == 0) return 1;
  if (!m_running || !m_musicOn || m_musicEnded) return 1;
  size = std::min<std::uint32_t>(size, kPcmBlockBytes);
  {
    std::lock_guard lock(m_meterMutex);
    KeepBlock(m_lastMusic, block, size);
  }
  RecordPtr record = MakeRecord(timeMs, block, size);
  record->ScaleVolume(m_musicLevel);
  record->m_level = m_musicLevel;
  m_music.TryPush(std::move(record));
  const std::int64_t count = ++m_musicBlocks;
  const int total = m_musicTotal;
  if (total > 0 && count >= total) FinishMusic();
  return 1;
}

void CMovieComposer::OnEndOfStream() {
  CMovieComposerInputGate::CPass pass(m_gate);
  if (!pass || !m_running || m_mode != EMode::kMovie) return;
  // Closed queues drain: the video thread compresses the frames queued and
  // closes its output, the audio thread mixes the blocks queued and closes
  // its own, and the writer ends once it has written what they hold.
  m_rawFrames.Close();
  m_sound.Close();
}

// ---- start and stop --------------------------------------------------------

bool CMovieComposer::Start() {
  if (m_started.exchange(true)) return false;
  BitmapInfoHeader format;
  BitmapInfoHeader pictureFormat;
  std::uint32_t period = 0;
  std::uint32_t rate = 0;
  {
    std::lock_guard lock(m_pictureMutex);
    if (!m_compositor.HasPicture()) {
      Fail(kNoFrameSizeText);
      return false;
    }
    format = m_compositor.Format();
    pictureFormat = m_compositor.PictureFormat();
    m_recordedPictureBytes = m_compositor.PictureBytes();
    m_waitingFrameCap = m_pacing.FramesForBlocks(kWaitingFrameBlocks);
    m_pacing.RestartSlots();
    period = m_pacing.FramePeriodUs();
    rate = m_pacing.Rate();
  }
  m_writer = std::make_unique<CAviWriter>(format, period, rate, m_codecs);
  if (!m_writer->OpenFile(m_outputPath)) {
    Fail(m_writer->HasError() ? m_writer->ErrorText() : std::string("동영상 파일을 만들 수 없습니다."));
    m_writer.reset();
    return false;
  }
  std::unique_ptr<IAviVideoCompressor> compressor;
  if (m_codecs.makeVideoCompressor) compressor = m_codecs.makeVideoCompressor();
  // The compressor reads the composed pictures as they are, top-down; the
  // file declares the usual bottom-up format, as the writer's own frames do.
  if (!compressor || !compressor->Open(pictureFormat) || compressor->MaxCompressedSize() == 0) {
    Fail(CAviWriter::kXvidMissingText);
    m_writer->Close();
    m_writer.reset();
    return false;
  }
  compressor->SetFramePeriod(period);

  m_mixer.Reset();
  m_running = true;
  if (m_musicOn) {
    for (int i = 0; i < kMusicLeadBlocks; ++i) m_music.TryPush(MakeRecord(0, nullptr, kPcmBlockBytes));
  }
  const std::stop_token halt = m_halt.get_token();
  m_writerThread = std::thread([this, halt] { WriterThread(halt); });
  m_audioThread = std::thread([this, halt] { AudioThread(halt); });
  m_videoThread = std::thread(
      [this, halt, c = std::move(compressor)]() mutable { VideoThread(std::move(c), halt); });
  return true;
}

void CMovieComposer::Stop() {
  m_halt.request_stop();
  m_running = false;
  for (std::thread* worker : {&m_writerThread, &m_audioThread, &m_videoThread}) {
    if (worker->joinable()) worker->join();
  }
  m_rawFrames.Clear();
  m_pictureBuffers.Clear();
  m_sound.Clear();
  m_music.Clear();
  m_mixedSound.Clear();
  m_compressed.Clear();
}

void CMovieComposer::ReleaseBuffers() {
  std::lock_guard lock(m_pictureMutex);
  m_compositor.Release();
}

// ---- workers ---------------------------------------------------------------

void CMovieComposer::VideoThread(std::unique_ptr<IAviVideoCompressor> compressor, std::stop_token halt) {
  // Twice the largest chunk, as the writer keeps for its own compressor.
  std::vector<std::uint8_t> output(static_cast<std::size_t>(compressor->MaxCompressedSize()) * 2);
  while (std::optional<QImage> raw = m_rawFrames.Pop(halt)) {
    if (halt.stop_requested()) break;
    std::uint32_t size = 0;
    std::uint32_t keyFlag = 0;
    const std::span<const std::uint8_t> picture(raw->constBits(), static_cast<std::size_t>(raw->sizeInBytes()));
    if (!compressor->CompressFrame(picture, output, size, keyFlag) || size > output.size()) {
      Fail(kCompressFailedText);
      m_halt.request_stop();
      break;
    }
    m_pictureBuffers.Give(std::move(*raw));
    CompressedFrame compressed{std::vector<std::uint8_t>(output.begin(), output.begin() + size), keyFlag};
    if (!m_compressed.Push(std::move(compressed), halt)) break;
    ++m_framesCompressed;
    ++m_framesSinceBlock;
  }
  // The writer takes what is left and then sees the end.
  m_compressed.Close();
}

void CMovieComposer::AudioThread(std::stop_token halt) {
  // Music comes from its own graph at the pace of playback, behind three
  // silent lead blocks. A block it has not delivered in time (it starts late
  // or stalls) is mixed as silence and the sound goes on; only its end of
  // stream or its block total ends it, and what it queued is still mixed.
  CFrameRecord silence;
  silence.SetData(0, nullptr, kPcmBlockBytes);
  while (std::optional<RecordPtr> block = m_sound.Pop(halt)) {
    if (halt.stop_requested()) break;
    const RecordPtr music = m_musicOn ? m_music.TryPop().value_or(nullptr) : nullptr;
    m_mixer.Mix(**block, music ? music.get() : IsMusicOn() ? &silence : nullptr);
    (*block)->m_tag = 7;
    ++m_soundBlocksMixed;
    m_mixedSound.TryPush(std::move(*block));
  }
  m_mixedSound.Close();
}

bool CMovieComposer::WriteSound(const CFrameRecord& block) {
  if (m_writer->WriteAudioBlock(block.Data(), block.Size())) return true;
  Fail(m_writer->HasError() ? m_writer->ErrorText() : std::string(CAviWriter::kAc3MissingText));
  return false;
}

bool CMovieComposer::WriteFrame(const CompressedFrame& frame) {
  if (m_writer->WriteCompressedFrame(frame.bytes.data(), static_cast<std::uint32_t>(frame.bytes.size()),
                                     frame.keyFlag)) {
    ++m_framesWritten;
    return true;
  }
  Fail(m_writer->HasError() ? m_writer->ErrorText() : std::string(kCompressFailedText));
  return false;
}

void CMovieComposer::WriterThread(std::stop_token halt) {
  double framesPerBlock = 0.0;
  CMovieComposerBlockLimit limit;
  {
    std::lock_guard lock(m_pictureMutex);
    framesPerBlock = m_pacing.FramesPerBlock();
    limit = m_limit;
  }
  // The first frame and the first finished sound block, before anything is written.
  std::optional<CompressedFrame> frame = m_compressed.Pop(halt);
  std::int64_t framesTaken = frame ? 1 : 0;
  RecordPtr sound = frame ? m_mixedSound.Pop(halt).value_or(nullptr) : nullptr;
  CMovieComposerInterleave interleave(m_mode == EMode::kCamera, framesPerBlock);
  // The next frame when there is none in hand. The last block waits for
  // frames already queued (still being compressed), and a while for frames
  // the player may still deliver; after a stop nothing waits. Pop comes back
  // empty once the frames have ended (the movie's end, a stop or a failure).
  const auto fetchFrame = [&](bool last) {
    if (frame) return;
    if (halt.stop_requested()) {
      frame = m_compressed.TryPop();
    } else if (!last || m_framesQueued > framesTaken) {
      frame = m_compressed.Pop(halt);
    } else {
      frame = m_compressed.PopFor(kLastFramesWait, halt);
    }
    if (frame) ++framesTaken;
  };
  std::int64_t blocks = 0;
  while (sound) {
    // A movie's frames are awaited a block at a time, so the compressor
    // wakes the writer once a block rather than once a frame. The last
    // block waits frame by frame, a while at most for each.
    const int blockFrames = m_mode == EMode::kMovie ? interleave.FramesForBlock(0) : 0;
    if (blockFrames > (frame ? 1 : 0) && !limit.IsLastBlock(blocks + 1)) {
      m_compressed.WaitForItems(static_cast<std::size_t>(blockFrames - (frame ? 1 : 0)), halt);
    }
    // A movie's block that would get none of its frames is left out with
    // the rest: the picture has ended, and its sound ends with it.
    if (blockFrames > 0) {
      fetchFrame(limit.IsLastBlock(blocks + 1));
      if (!frame) break;
    }
    if (!WriteSound(*sound)) break;
    sound.reset();
    m_blocksWritten = ++blocks;
    const bool last = limit.IsLastBlock(blocks);
    const int count = interleave.FramesForBlock(m_mode == EMode::kCamera ? m_framesSinceBlock.exchange(0) : 0);
    bool framesLeft = true;
    bool failed = false;
    for (int i = 0; i < count; ++i) {
      fetchFrame(last);
      if (!frame) {
        framesLeft = false;
        break;
      }
      if (!WriteFrame(*frame)) {
        failed = true;
        break;
      }
      frame.reset();
      interleave.FrameWritten();
    }
    interleave.EndBlock();
    // Pop only comes back empty once the frames have ended (stop or failure).
    if (failed || !framesLeft || last || halt.stop_requested()) break;
    sound = m_mixedSound.Pop(halt).value_or(nullptr);
  }
  FinishWriter();
}

void CMovieComposer::FinishWriter() {
  m_running = false;
  m_halt.request_stop();
  if (m_mode == EMode::kCamera) {
    const AviFrameRate rate = CameraRecordingFrameRate(static_cast<std::uint64_t>(m_framesWritten.load()),
                                                       static_cast<std::uint64_t>(m_blocksWritten.load()));
    if (rate.microSecPerFrame != 0) m_writer->SetFramePeriod(rate.microSecPerFrame);
  }
  m_writer->WriteIndex();
  if (!m_writer->Close() && m_writer->HasError()) Fail(m_writer->ErrorText());
  m_writer.reset();
  m_writerDone = true;
  if (IMovieComposerEvents* owner = m_owner.load()) owner->OnWriterFinished();
}

// ---- for the page ----------------------------------------------------------

std::vector<std::uint8_t> CMovieComposer::LastMovieSound() const {
  std::lock_guard lock(m_meterMutex);
  return m_lastMovieSound;
}

std::vector<std::uint8_t> CMovieComposer::LastCameraSound() const {
  std::lock_guard lock(m_meterMutex);
  return m_lastCameraSound;
}

std::vector<std::uint8_t> CMovieComposer::LastMusic() const {
  std::lock_guard lock(m_meterMutex);
  return m_lastMusic;
}

int CMovieComposer::OutputWidth() const {
  std::lock_guard lock(m_pictureMutex);
  return m_compositor.Width();
}

int CMovieComposer::OutputHeight() const {
  std::lock_guard lock(m_pictureMutex);
  return m_compositor.Height();
}

int CMovieComposer::PlacementX() const {
  std::lock_guard lock(m_pictureMutex);
  return m_compositor.OffsetX();
}

int CMovieComposer::PlacementY() const {
  std::lock_guard lock(m_pictureMutex);
  return m_compositor.OffsetY();
}
