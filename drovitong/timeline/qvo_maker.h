#pragma once
// Makes an audio object (a QVO file) from any sound the playback graph can
// play: the graph decodes the file as fast as it can (free-running, nothing
// is played) into DroviTong's sound sink, which converts the sound to
// 48000 Hz stereo blocks with the nearest-sample converter; every whole
// 48000-byte block is appended to a new file in the audio folder named
// "[DROVI]<time>.qvo" (never replacing a file).
//
// The maker tells its receiver once, with kMsgAudioMakerFinishing (wParam
// the EQvoResult, lParam the blocks written), after the making has ended
// and the file is closed: after the end of the sound, after Stop, after a
// failed write, and also when the source cannot be played at all. Stop and
// the destructor join the maker's thread and the graph's. The receiver
// lives on the UI thread and must outlive the maker.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "media/pcm_block_writer.h"
#include "media/tong_sound_sink_filter.h"
#include "platform/playback_graph.h"
#include "platform/sync_event.h"

class QObject;

enum class EQvoResult : int {
  kRunning = 0,
  kFinished = 1,  // the whole sound was written
  kStopped = 2,   // stopped before the end; the blocks so far were kept
  kFailed = 3,    // the source could not be played or the file written
};

class CQvoMaker : private IPcmBlockWriter {
 public:
  static constexpr const char* kFileTag = "[DROVI]";
  static constexpr const char* kExtension = ".qvo";

  CQvoMaker();
  ~CQvoMaker() override;
  CQvoMaker(const CQvoMaker&) = delete;
  CQvoMaker& operator=(const CQvoMaker&) = delete;

  // Starts making the QVO of sourcePath in audioFolder (ending in '/'). One
  // making per maker. False when the source cannot be played or the file
  // cannot be made (ErrorText says why; the notice is posted all the same).
  bool Start(const std::string& sourcePath, const std::string& audioFolder, QObject* receiver);
  // Ends the making (early, or after its end) and waits for it.
  void Stop();

  bool IsRunning() const { return Result() == EQvoResult::kRunning && m_started.load(); }
  EQvoResult Result() const { return m_result.load(); }
  // Progress: whole blocks written, of the source's length in blocks.
  int BlocksDone() const { return m_blocksDone.load(); }
  int BlockCount() const { return m_blockCount.load(); }
  // The file being made (empty until it was made).
  std::string OutputPath() const;
  std::string ErrorText() const;

 private:
  void WriteBlock(const std::uint8_t* block, std::uint32_t size) override;
  void Finish(std::stop_token stop);
  void Notify();
  void Fail(std::string text);

  std::unique_ptr<CPlaybackGraph> m_graph;
  CTongSoundSinkFilter m_sink;
  QObject* m_receiver = nullptr;
  int m_fd = -1;
  mutable std::mutex m_textMutex;
  std::string m_outputPath;
  std::string m_error;
  std::atomic<bool> m_started{false};
  std::atomic<bool> m_writeFailed{false};
  std::atomic<int> m_blocksDone{0};
  std::atomic<int> m_blockCount{0};
  std::atomic<EQvoResult> m_result{EQvoResult::kRunning};
  CSyncEvent m_ended;
  std::jthread m_finisher;
};

// Renames a made QVO to the name the user chose. The same file under either
// name changes nothing; otherwise rename(2) replaces the chosen file (the
// save dialog asked first). A failure shows "파일명을 바꿀때 예외적인 에러가
// 발생 되었습니다." and keeps the old path. The path the QVO has afterwards.
std::string RenameMadeQvo(const std::string& path, const std::string& chosen);

inline constexpr const char* kRenameFailedText = "파일명을 바꿀때 예외적인 에러가 발생 되었습니다.";
