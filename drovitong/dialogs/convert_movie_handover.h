#pragma once
// DroviTong's side of the conversion hand-over, without widgets.
//
// Drovi converts a movie the suite did not make when it is started with the
// single argument kHandOverWord: it reads the movie's path from the argument
// file (one line "%s\n" in the suite's temporary folder), records the movie,
// and answers through the result file there (one line: the new movie's path,
// an empty line when it failed), which it renames into place.
//
// States: idle → waiting (Start) → done (Tick found a path) or failed; a
// start that fails returns to idle. While waiting, Tick also watches Drovi
// itself: a Drovi that ends without an answer, or runs past the limit
// (2 × the source's duration + 60 s), ends the wait with a message, and
// Cancel ends it at the user's wish. Drovi is terminated (SIGTERM, SIGKILL
// after 5 s) on a timeout and on Cancel; after an answer it is left to show
// its last box. The argument file never stays behind after a failure.
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "platform/child_process.h"

// The texts the hand-over shows.
inline constexpr const char* kDroviStartFailedFormat = "Drovi 프로그램을 실행할 수 없습니다. (%s)";
inline constexpr const char* kDroviEndedText = "Drovi가 변환을 끝내지 못하고 종료되었습니다.";
inline constexpr const char* kConversionTimedOutText = "변환 시간이 초과되어 중단하였습니다.";
inline constexpr const char* kConversionFailedText = "동영상을 변환하지 못했습니다.";
inline constexpr const char* kLineBreakInPathText = "파일 경로에 줄바꿈 문자가 있어 변환할 수 없습니다.";
inline constexpr const char* kUnplayableSourceText =
    "파일을 재생 할수가 없습니다.\r\n손상된 파일이거나\r\n다른곳에서 사용중입니다.";
inline constexpr const char* kCancelQuestion = "변환을 취소하시겠습니까?";
inline constexpr const char* kFileNotSavedFormat = "%s 파일을 저장할 수 없습니다.";

enum class EHandOverState { kIdle, kWaiting, kDone, kFailed };

struct HandOverSetup {
  std::string tempFolder;           // ends in '/'; empty: none could be made
  std::optional<std::string> drovi;  // Drovi's program; nullopt: not installed
  // The source's duration in seconds; nullopt when it cannot be played.
  std::function<std::optional<double>(const std::string& path)> duration;
  // Replaces 2 × duration + 60 s (for tests).
  std::optional<std::chrono::milliseconds> limit;
  std::chrono::milliseconds killGrace = CChildProcess::kKillGrace;
};

// The setup of the running program: the suite's temporary folder, Drovi in
// the software folder, and the duration as the playback graph reads it.
HandOverSetup InstalledHandOverSetup();

// The duration of a playable file in seconds (the playback graph's).
std::optional<double> PlayableDuration(const std::string& path);

// The wait's limit for a source of this many seconds.
std::chrono::milliseconds HandOverLimit(double durationSeconds);

class CConvertHandOver {
 public:
  CConvertHandOver(std::string sourcePath, HandOverSetup setup);

  // When the dialog opens: an old result file is removed, so it cannot be
  // taken for this conversion's answer.
  void Open();

  // Writes the argument file and starts Drovi. False (idle again, the
  // message set) when the path cannot travel, the source cannot be played,
  // the file cannot be written or Drovi cannot be started.
  bool Start();

  // While waiting: takes Drovi's answer when it has come, else ends the
  // wait when Drovi has ended or the limit has passed. The new state.
  EHandOverState Tick();

  // Ends the wait: Drovi is terminated and the argument file removed.
  void Cancel();

  EHandOverState State() const { return m_state; }
  // The message of the last failure (empty after a success).
  const std::string& Message() const { return m_message; }
  // The converted movie, once done.
  const std::string& ResultPath() const { return m_resultPath; }
  const std::string& SourcePath() const { return m_sourcePath; }
  std::string ArgumentFile() const;
  std::string ResultFile() const;
  // Drovi's process id while it is owned; 0 before a start.
  pid_t DroviPid() const { return m_drovi.Pid(); }

 private:
  bool Refuse(std::string message);
  EHandOverState Fail(std::string message);
  std::optional<std::string> ReadAnswer() const;

  std::string m_sourcePath;
  HandOverSetup m_setup;
  EHandOverState m_state = EHandOverState::kIdle;
  std::string m_message;
  std::string m_resultPath;
  CChildProcess m_drovi;
  std::chrono::steady_clock::time_point m_deadline;
};
