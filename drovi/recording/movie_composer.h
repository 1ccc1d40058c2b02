#pragma once
// CMovieComposer: the recording engine of the movie-recording page. It takes
// the frames of a playing movie (OnVideoFrame, movie mode) or of the webcam
// (OnCamFrame, camera mode), the movie's sound or the microphone
// (OnAudioBlock), background music (OnMusicBlock) and captions; composes each
// frame into the output picture, mixes the sound in 250 ms blocks, plays it
// on the speakers, and writes an AVI in which each sound chunk is followed by
// the frames of its quarter second.
//
// Three workers run while it records: the video thread compresses frames
// (XviD), the audio thread applies echo, level and music, the writer thread
// interleaves and writes. Producers only compose and queue, and never wait
// for the sound: the movie player feeds frames and sound from one reader, so
// a frame sink held up until sound comes would starve the very sound it waits
// for. The raw frames wait in a small queue (a movie's sink waits for the
// compressor, a camera frame that finds it full is left out); the frames
// waiting for their sound block are held up to a cap of kWaitingFrameBlocks
// blocks' worth, beyond which a frame is left out, counted. The audio thread
// never waits for music either: music that is late or stalls is mixed as
// silence until it comes. The movie's end of stream closes the inputs: the
// workers drain what came and the writer ends. Every wait ends on Stop, which
// joins the workers; the writer always writes the index and closes the file,
// and tells the page through IMovieComposerEvents::OnWriterFinished.
//
// Order of use: the setters, Start, the inputs from their threads, Stop (or
// the writer ends by itself and the page then calls Stop), ReleaseBuffers.
// Detach the producers before destroying the composer; the destructor stops
// the workers and waits for producer calls still inside.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "drovi/recording/movie_composer_compositor.h"
#include "drovi/recording/movie_composer_events.h"
#include "drovi/recording/movie_composer_input_gate.h"
#include "drovi/recording/movie_composer_interleave.h"
#include "drovi/recording/movie_composer_pacing.h"
#include "drovi/recording/movie_composer_picture_buffers.h"
#include "drovi/recording/movie_composer_sound_mixer.h"
#include "media/avi_codecs.h"
#include "media/frame_record.h"
#include "media/movie_composer_input.h"
#include "platform/locked_queue.h"

class CAviWriter;
class CSamiReader;

class CMovieComposer : public IMovieComposerInput {
 public:
  enum class EMode { kMovie, kCamera };

  // Raw frames waiting for the compressor.
  static constexpr std::size_t kRawFrameCapacity = 8;
  // A movie's sink held up by a full raw queue goes on once the compressor
  // has taken it down to this many frames.
  static constexpr std::size_t kRawFrameRefill = kRawFrameCapacity / 2;
  // The widest pending block offset the page sets (either way).
  static constexpr int kMaxSoundOffsetBlocks = 100;
  // Frames waiting for their sound block are held for at most this many
  // blocks at the recording's frame rate: the widest offset (its frames wait
  // while the dropped sound goes by) and four seconds more.
  static constexpr int kWaitingFrameBlocks = kMaxSoundOffsetBlocks + 16;
  // Silent music blocks before the first real one: music lags by 750 ms.
  static constexpr int kMusicLeadBlocks = 3;
  // The composer's own failures.
  static constexpr const char* kNoFrameSizeText = "녹화할 화면 크기가 정해지지 않았습니다.";
  static constexpr const char* kCompressFailedText = "영상을 압축하지 못했습니다.";

  // codecs: the XviD compressor of the video thread and the writer's
  // encoders. speaker: where the sound is played; null for the SDL output.
  explicit CMovieComposer(EMode mode, const AviCodecSet& codecs = InstalledAviCodecs(),
                          std::unique_ptr<IMovieComposerMonitor> speaker = nullptr);
  ~CMovieComposer() override;
  CMovieComposer(const CMovieComposer&) = delete;
  CMovieComposer& operator=(const CMovieComposer&) = delete;

  EMode Mode() const { return m_mode; }
  bool IsCameraMode() const { return m_mode == EMode::kCamera; }

  // The page (notifications) and the recording window (pictures). Frames are
  // not composed while no display is set.
  void SetOwner(IMovieComposerEvents* owner) { m_owner = owner; }
  void SetDisplay(IMovieComposerDisplay* display) { m_display = display; }

  // Picture. Safe while frames arrive: composition waits for the change.
  void SetSourceSize(int width, int height);
  void SetFrameSize(int width, int height, bool fill);
  void SetPlacement(int code);
  // The camera mark: from a picture file, or the program's own with no path.
  bool LoadMarkPicture(const std::string& path = {});
  // Captions for movie mode from a SAMI file; on failure there are none.
  bool LoadSubtitles(const std::string& path);
  bool HasSubtitles() const;

  // Timing.
  void SetFrameRate(std::uint32_t microSecPerFrame);
  void SetFrameDropStep(double step);
  std::uint32_t FramePeriodUs() const;
  void SetDuration(std::int64_t ms);
  void SkipStart(std::int64_t ms);
  std::int64_t DurationMs() const { return m_durationMs; }
  std::int64_t BlockLimit() const;

  // Sound.
  void SetMusicLevel(int level);
  void SetMicLevel(int level);
  void SetEcho(bool on) { m_mixer.SetEcho(on); }
  // Positive: silent blocks before the next sound block; negative: blocks dropped.
  void SetPendingBlockOffset(int blocks) { m_offset.Set(blocks); }
  // Music input on or off (off during a recording drops what is queued).
  void SetMusicOn(bool on);
  // The blocks the music file holds: reaching them ends the music.
  void SetMusicBlockTotal(int blocks) { m_musicTotal = blocks; }
  // The music graph reached its end: the music is finished even when fewer
  // blocks came than expected. Until then (or the block total) music that is
  // late or stalls is mixed as silence, never waited for.
  void EndMusic();
  bool IsMusicOn() const { return m_musicOn && !m_musicEnded; }

  void SetOutputPath(const std::string& path) { m_outputPath = path; }
  const std::string& OutputPath() const { return m_outputPath; }

  // Inputs (producer threads). Each returns 1.
  int OnVideoFrame(std::uint32_t timeMs, const std::uint8_t* frame, std::uint32_t size) override;
  int OnCamFrame(std::uint32_t timeMs, const std::uint8_t* frame, std::uint32_t size);
  int OnAudioBlock(std::uint32_t timeMs, const std::uint8_t* block, std::uint32_t size) override;
  int OnMusicBlock(std::uint32_t timeMs, const std::uint8_t* block, std::uint32_t size) override;
  // Movie mode, while recording: the movie has ended, so the recording ends
  // with the frames and sound already given (a sound block the limit counted
  // on that never comes is not waited for).
  void OnEndOfStream() override;

  // Opens the output file and starts the workers. False (ErrorText) when the
  // file cannot be written or the output size is not set; a composer records once.
  bool Start();
  // Ends the recording: the writer finishes the block in hand, writes the
  // index and closes the file; the workers are joined and the queues emptied.
  void Stop();
  // Frees the picture buffers (after Stop).
  void ReleaseBuffers();

  // State for the page.
  bool IsRunning() const { return m_running; }
  bool IsWriterDone() const { return m_writerDone; }
  bool HasError() const;
  std::string ErrorText() const;
  std::int64_t BlocksWritten() const { return m_blocksWritten; }
  std::int64_t FramesQueued() const { return m_framesQueued; }
  // Frames left out of the recording: the drop step's, a movie's surplus
  // over its declared rate, and those that found the waiting frames at their
  // cap (or a camera frame the raw queue had no room for).
  std::int64_t FramesDropped() const { return m_framesDropped; }
  // The cap on frames waiting for their sound block.
  std::int64_t WaitingFrameCap() const;
  std::int64_t FramesCompressed() const { return m_framesCompressed; }
  std::int64_t FramesWritten() const { return m_framesWritten; }
  std::int64_t SoundBlocksMixed() const { return m_soundBlocksMixed; }
  std::int64_t MusicBlocks() const { return m_musicBlocks; }
  // The last blocks for the meters: movie sound, camera-mode sound, music.
  std::vector<std::uint8_t> LastMovieSound() const;
  std::vector<std::uint8_t> LastCameraSound() const;
  std::vector<std::uint8_t> LastMusic() const;
  // The compositor's settings (read on the UI thread).
  int OutputWidth() const;
  int OutputHeight() const;
  int PlacementX() const;
  int PlacementY() const;

 private:
  struct CompressedFrame {
    std::vector<std::uint8_t> bytes;
    std::uint32_t keyFlag = 0;
  };
  using RecordPtr = std::unique_ptr<CFrameRecord>;

  int OnFrame(std::uint32_t timeMs, const std::uint8_t* frame, std::uint32_t size);
  // Whether a composed frame goes into the recording (m_pictureMutex held).
  bool AdmitFrame(std::uint32_t timeMs);
  void QueueSound(std::uint32_t timeMs, const std::uint8_t* block, std::uint32_t size);
  void FinishMusic();
  void Fail(const std::string& text);

  void VideoThread(std::unique_ptr<IAviVideoCompressor> compressor, std::stop_token halt);
  void AudioThread(std::stop_token halt);
  void WriterThread(std::stop_token halt);
  // Writes one chunk; false after a failure (recorded).
  bool WriteSound(const CFrameRecord& block);
  bool WriteFrame(const CompressedFrame& frame);
  void FinishWriter();

  const EMode m_mode;
  const AviCodecSet m_codecs;
  std::unique_ptr<IMovieComposerMonitor> m_speaker;
  std::atomic<IMovieComposerEvents*> m_owner{nullptr};
  std::atomic<IMovieComposerDisplay*> m_display{nullptr};

  // Picture, captions and frame pacing: changed by the UI, used by the frame
  // producers, always under m_pictureMutex.
  mutable std::mutex m_pictureMutex;
  CMovieComposerCompositor m_compositor;
  std::unique_ptr<CSamiReader> m_subtitles;
  CMovieComposerPacing m_pacing;
  std::size_t m_recordedPictureBytes = 0;
  std::int64_t m_waitingFrameCap = 0;
  CMovieComposerBlockLimit m_limit;
  std::int64_t m_durationMs = 3600000;

  CMovieComposerSoundMixer m_mixer;
  CMovieComposerSoundOffset m_offset;
  std::atomic<int> m_musicLevel;
  std::atomic<bool> m_musicOn{false};
  std::atomic<bool> m_musicEnded{false};
  std::atomic<int> m_musicTotal{0};

  std::string m_outputPath;
  std::unique_ptr<CAviWriter> m_writer;

  // Composed pictures waiting for the compressor, which gives them back to
  // m_pictureBuffers for later frames.
  CLockedQueue<QImage> m_rawFrames{kRawFrameCapacity, kRawFrameRefill};
  CMovieComposerPictureBuffers m_pictureBuffers;
  CLockedQueue<RecordPtr> m_sound;
  CLockedQueue<RecordPtr> m_music;
  CLockedQueue<RecordPtr> m_mixedSound;
  // Bounded by the cap on waiting frames, checked before a frame is queued.
  // The writer waits for a block's frames together.
  CLockedQueue<CompressedFrame> m_compressed;

  std::atomic<bool> m_started{false};
  std::atomic<bool> m_running{false};
  std::atomic<bool> m_writerDone{false};
  std::stop_source m_halt;
  std::thread m_videoThread;
  std::thread m_audioThread;
  std::thread m_writerThread;

  std::atomic<std::int64_t> m_blocksWritten{0};
  std::atomic<std::int64_t> m_framesQueued{0};
  std::atomic<std::int64_t> m_framesDropped{0};
  std::atomic<std::int64_t> m_framesCompressed{0};
  std::atomic<std::int64_t> m_framesWritten{0};
  std::atomic<int> m_framesSinceBlock{0};
  std::atomic<std::int64_t> m_soundBlocksMixed{0};
  std::atomic<std::int64_t> m_musicBlocks{0};

  mutable std::mutex m_meterMutex;
  std::vector<std::uint8_t> m_lastMovieSound;
  std::vector<std::uint8_t> m_lastCameraSound;
  std::vector<std::uint8_t> m_lastMusic;

  mutable std::mutex m_errorMutex;
  std::string m_errorText;

  CMovieComposerInputGate m_gate;  // declared last: closed first on destruction
};
