#pragma once
// How far the download of a web movie has come. The downloader stores the
// byte count only after those bytes are in the file, and finally an end
// state; the reader waits for more bytes without polling. Any thread may
// call any member.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <stop_token>
#include <string>

class CDownloadProgress {
 public:
  enum class State { kRunning, kComplete, kFailed, kStopped };

  // Bytes now in the file (a count never goes back).
  void SetBytes(std::uint64_t bytes);
  void Complete();
  void Fail(const std::string& text);
  void Stop();

  std::uint64_t Bytes() const;
  State CurrentState() const;
  // The failure text (empty unless failed).
  std::string FailureText() const;

  // Waits until more than n bytes are in the file, the download has ended or
  // stop is requested; true when more than n bytes are there.
  bool WaitForMoreThan(std::uint64_t n, std::stop_token stop);

 private:
  void End(State state, const std::string& text);

  mutable std::mutex m_mutex;
  std::condition_variable_any m_changed;
  std::uint64_t m_bytes = 0;
  State m_state = State::kRunning;
  std::string m_failure;
};
