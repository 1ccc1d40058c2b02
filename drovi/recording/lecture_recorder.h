#pragma once
// CLectureRecorder: the engine of one lecture recording. It takes 250 ms
// microphone blocks (CMicCapture), blocks of background music and of a
// playing movie's sound (the grabber callbacks) and pictures of the
// whiteboard (an ILectureFrameSource); it levels, echoes and mixes the sound,
// compresses the pictures with XviD and writes one AVI through CAviWriter.
//
// Two threads do the work. The video thread paces pictures in ticks of the
// frame-rate mode (CLectureFramePacer), compresses them and queues them;
// frames a tick did not get are queued as placeholders, so the picture keeps
// pace with the sound however slow a frame is. The writer thread writes one
// sound chunk per microphone block and then the mode's quota of video chunks
// (CLectureBlockQuota), and frees every record it has written. Sound from the
// music goes into the microphone block two blocks after it arrived, movie
// sound one block after, each sum held to 16 bits.
//
// Order of use (the lecture page): construct; the field setters; SetFileName,
// SetFrameSize, OpenOutput (false: do not start, the user has been told);
// SetEcho, SetMicCapture, SetMusicFile; Start; Stop. Stop waits for both
// threads, writes the index, closes the file and shows
// "녹화 종료 되었습니다. Error=%d". Destroying a running engine stops it
// without the message. Whoever feeds OnMovieSoundBlock (the movie player's
// grabber) must be unbound before the engine goes.
//
// Threads: setup, Start, Stop and the music operations on the UI thread;
// OnMicBlock on the capture thread; OnMusicBlock and OnMovieSoundBlock on
// grabber threads; the copies and counters from any thread.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "drovi/recording/lecture_frame_pacer.h"
#include "drovi/recording/lecture_frame_source.h"
#include "drovi/recording/lecture_music_player.h"
#include "drovi/recording/lecture_record_ptr.h"
#include "drovi/recording/lecture_sound_queue.h"
#include "drovi/recording/lecture_status_text.h"
#include "drovi/recording/lecture_video_queue.h"
#include "media/avi_codecs.h"
#include "media/avi_file_sink.h"
#include "media/lecture_engine_input.h"
#include "media/mic_capture.h"
#include "platform/clock.h"
#include "platform/locked_queue.h"
#include "platform/media_types.h"
#include "platform/sync_event.h"
#include "platform/video_format.h"

class CAviWriter;

// The engine's running counters.
struct LectureRecorderCounters {
  int micBlocks = 0;         // microphone blocks taken since the start
  int musicBlocks = 0;
  int movieSoundBlocks = 0;
  std::int64_t framesCaptured = 0;  // frames taken from the source, dropped ones included
  std::int64_t droppedFrames = 0;   // left out by the drop step
  std::int64_t wrongSizeFrames = 0;  // refused: not of the recording's frame size
  std::int64_t tickCounter = 0;
  int framesInLastTick = 0;
  int audioChunks = 0;       // sound chunks written
  int writerBlocks = 0;      // blocks the writer finished
  std::int64_t videoChunks = 0;     // video chunks written, placeholders included
  int liveRecords = 0;       // records the engine holds (all lists)
  int pendingMicBlocks = 0;  // microphone blocks not yet written
};

class CLectureRecorder : public IMicBlockConsumer, public ILectureEngineInput {
 public:
  // Error numbers of the stop message; 0 when everything was written.
  static constexpr int kErrorNone = 0;
  static constexpr int kErrorCannotCreateFile = 1;
  static constexpr int kErrorNoXvid = 2;
  static constexpr int kErrorNoAc3 = 3;
  static constexpr int kErrorWriteFailed = 4;
  static constexpr int kErrorCompressFailed = 5;

  static constexpr float kDefaultDropStep = CLectureFramePacer::kProgramDropStep;
  static constexpr int kDefaultWidth = 640;
  static constexpr int kDefaultHeight = 480;
  // Music is mixed into the microphone block this many blocks after it
  // arrived, movie sound this many.
  static constexpr int kMusicLag = 2;
  static constexpr int kMovieSoundLag = 1;
  // The writer begins once this many microphone blocks have come.
  static constexpr int kWriterStartBlocks = 3;

  // What the engine works with. Empty members mean the real parts: the steady
  // clock, the installed XviD and AC-3, a file on disk, the playback graph
  // for music.
  struct Parts {
    IClock* clock = nullptr;
    AviCodecSet codecs;
    std::function<std::unique_ptr<IAviFileSink>(const std::string& path)> openSink;
    std::function<std::unique_ptr<ILectureMusicPlayer>()> makeMusicPlayer;
  };

  CLectureRecorder();
  explicit CLectureRecorder(Parts parts);
  ~CLectureRecorder() override;
  CLectureRecorder(const CLectureRecorder&) = delete;
  CLectureRecorder& operator=(const CLectureRecorder&) = delete;

  // Settings made before OpenOutput / Start.
  void SetDropStep(float step) { m_dropStep = step; }
  void SetFrameRateMode(int mode) { m_mode = mode; }
  void SetFrameSource(ILectureFrameSource* source) { m_source = source; }
  void SetShowCounter(bool on) { m_showCounter = on; }
  void SetMicCapture(CMicCapture* mic) { m_mic = mic; }
  // Levels 0-16 (16 unchanged); the echo flag. Also while recording. The
  // music level also sets a music player's volume (level + 4 of the players'
  // table, so 16 plays at full volume).
  void SetMicLevel(int level);
  void SetMusicLevel(int level);
  void SetMovieLevel(int level);
  void SetEcho(bool on) { m_echo = on; }

  void SetFileName(const std::string& path) { m_fileName = path; }
  // The input frame format (24-bit, bottom-up); before OpenOutput only, it
  // stays as it is afterwards. The source's pictures must be of exactly this
  // size: any other is refused (counted in wrongSizeFrames, its slot held by
  // the previous picture).
  void SetFrameSize(int width, int height);
  // Opens the compressor (the first installed "XVID") and the writer on the
  // file name. False, with ErrorNumber / ErrorText, when XviD or AC-3 is
  // missing or the file cannot be made; the user has been shown why.
  bool OpenOutput();

  // Music: a new player for the file, delivering into OnMusicBlock, and a new
  // music list. False, music off, when the file cannot be played.
  bool SetMusicFile(const std::string& path);
  // Stops the playing music, starts path from its beginning.
  bool RestartMusic(const std::string& path);
  void PauseMusic();
  // Plays paused music on (nothing without a player).
  void ResumeMusic();
  // Music off, the player released.
  void DetachMusic();

  // Starts the threads and the microphone; false without an open output or
  // when already started.
  bool Start();
  // Ends the recording (see above). Once only; nothing before Start.
  void Stop();

  // Inputs. Blocks are copied; nothing happens while not running.
  void OnMicBlock(std::uint32_t timeMs, const std::uint8_t* data, std::uint32_t size) override;
  int OnMovieSoundBlock(std::uint32_t timeMs, const std::uint8_t* block, std::uint32_t size) override;
  int OnMusicBlock(std::uint32_t timeMs, const std::uint8_t* block, std::uint32_t size) override;

  // For the page's level meters: copies of the last microphone block (after
  // its level, before echo and mixing), the last music block and the newest
  // movie-sound block (empty before the first).
  std::vector<std::uint8_t> GetMicBlockCopy() const;
  std::vector<std::uint8_t> GetMusicBlockCopy() const;
  std::vector<std::uint8_t> GetLastMovieSound() const;

  LectureRecorderCounters Counters() const;
  // The counters as the page draws them, each at its place.
  std::vector<LectureStatusText> StatusTexts() const;

  int ErrorNumber() const { return m_error; }
  std::string ErrorText() const;
  bool IsRunning() const { return m_running; }
  bool IsStopped() const { return m_stopped; }
  // The writer has closed the file (after Stop, or early after a failure).
  bool WriterFinished() const { return m_writerDone; }
  bool HasMusic() const { return m_musicOn; }

  float DropStep() const { return m_dropStep; }
  int FrameRateMode() const { return m_mode; }
  const std::string& FileName() const { return m_fileName; }
  const BitmapInfoHeader& InputFormat() const { return m_inputFormat; }
  const BitmapInfoHeader& CompressedFormat() const { return m_compressedFormat; }
  const WaveFormat& SoundFormat() const { return m_soundFormat; }

 private:
  // lecture_recorder.cpp
  void SetError(int number, const std::string& text);
  void Shutdown();
  // lecture_recorder_sound.cpp
  LectureRecordPtr NewSoundRecord(std::uint32_t timeMs, const std::uint8_t* data, std::uint32_t size, int level);
  void MixDue(CFrameRecord& block, int micBlocksBefore);
  // lecture_recorder_video.cpp
  void VideoLoop(std::stop_token stop);
  bool QueueFrame(std::span<const std::uint8_t> frame, std::vector<std::uint8_t>& compressed);
  void QueueDroppedSlot();
  // lecture_recorder_writer.cpp
  void WriterLoop(std::stop_token stop);
  void WriteBlocks();
  bool WriteVideoRecord(const CFrameRecord& record);
  bool WritePlaceholder();
  void WriteFailed();
  void FinishFile();

  // Parts.
  IClock* m_clock;
  AviCodecSet m_codecs;
  std::function<std::unique_ptr<IAviFileSink>(const std::string&)> m_openSink;
  std::function<std::unique_ptr<ILectureMusicPlayer>()> m_makeMusicPlayer;

  // Settings.
  float m_dropStep = kDefaultDropStep;
  int m_mode = 0;
  ILectureFrameSource* m_source = nullptr;
  bool m_showCounter = false;
  CMicCapture* m_mic = nullptr;
  std::atomic<int> m_micLevel{16};
  std::atomic<int> m_musicLevel{16};
  std::atomic<int> m_movieLevel{16};
  std::atomic<bool> m_echo{false};
  std::string m_fileName;
  BitmapInfoHeader m_inputFormat;
  BitmapInfoHeader m_compressedFormat;
  WaveFormat m_soundFormat;

  // Output.
  std::unique_ptr<IAviVideoCompressor> m_compressor;
  std::unique_ptr<CAviWriter> m_writer;
  std::atomic<int> m_error{kErrorNone};
  mutable std::mutex m_errorMutex;
  std::string m_errorText;

  // State.
  std::atomic<bool> m_running{false};
  std::atomic<bool> m_started{false};
  std::atomic<bool> m_stopped{false};
  std::atomic<bool> m_writerDone{false};
  CSyncEvent m_writerGate;  // set by the third microphone block

  // Lists.
  std::atomic<int> m_liveRecords{0};
  CLockedQueue<LectureRecordPtr> m_micQueue;
  CLectureVideoQueue m_videoQueue{m_liveRecords};
  CLectureSoundQueue m_musicQueue;
  CLectureSoundQueue m_movieQueue;
  std::vector<std::int16_t> m_previousMic;  // the echo's partner; microphone thread only

  // Copies for the page.
  mutable std::mutex m_copyMutex;
  std::vector<std::uint8_t> m_micCopy;
  std::vector<std::uint8_t> m_musicCopy;
  std::vector<std::uint8_t> m_movieCopy;

  // Counters.
  std::atomic<int> m_micBlocks{0};
  std::atomic<int> m_musicBlocks{0};
  std::atomic<int> m_movieBlocks{0};
  std::atomic<std::int64_t> m_framesCaptured{0};
  std::atomic<std::int64_t> m_droppedFrames{0};
  std::atomic<std::int64_t> m_wrongSizeFrames{0};
  std::atomic<std::int64_t> m_tickCounter{0};
  std::atomic<int> m_framesInLastTick{0};
  std::atomic<bool> m_tickSeen{false};
  std::atomic<int> m_audioChunks{0};
  std::atomic<int> m_writerBlocks{0};
  std::atomic<std::int64_t> m_videoChunks{0};

  // Music.
  std::unique_ptr<ILectureMusicPlayer> m_music;
  std::atomic<bool> m_musicOn{false};

  // Declared last: joined (by Shutdown) before anything they use goes.
  std::jthread m_videoThread;
  std::jthread m_writerThread;
};
