#pragma once
// Copies a web movie into a private cache file while the reader indexes and
// the engine plays what has arrived. The byte count published through
// CDownloadProgress only counts bytes already in the file, and the progress
// always ends: complete, failed (with a box) or stopped. A transfer that
// breaks off is resumed from the count with a byte range; one that cannot be
// resumed fails with a box saying so. The file never grows past the length
// the server declared nor past the movie's own length once its header is in;
// a body whose header is not a web movie's ends there (the progress stops and
// the reader reports the movie), and the transfer fails with a box before a
// write would leave less than the margin free in the temporary folder. No
// widgets here.
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "media/qmv_stream_download_progress.h"

struct QmvDownloadTiming {
  std::chrono::milliseconds connectTimeout{10000};
  // Without a byte for this long the transfer counts as broken off.
  std::chrono::milliseconds stallTimeout{20000};
  std::chrono::milliseconds resumePause{1000};
  int maxResumes = 5;
};

class CQmvDownload {
 public:
  // The largest movie: its length must fit header word 1.
  static constexpr std::uint64_t kLargestMovie = 0xFFFFFFFFull;

  // Bytes the temporary folder (normally in memory) keeps free.
  static constexpr std::uint64_t kFreeSpaceMargin = 64ull << 20;

  explicit CQmvDownload(std::string src, QmvDownloadTiming timing = {},
                        std::uint64_t freeSpaceMargin = kFreeSpaceMargin);
  // Stops, joins and deletes the cache file.
  ~CQmvDownload();
  CQmvDownload(const CQmvDownload&) = delete;
  CQmvDownload& operator=(const CQmvDownload&) = delete;

  // Creates the empty cache file (owner-only, never through a link) in the
  // private temporary folder. On failure the progress fails, a box is posted
  // and false comes back.
  bool Prepare();
  // The cache file the player reads (empty before Prepare).
  const std::string& CachePath() const { return m_path; }
  CDownloadProgress& Progress() { return m_progress; }

  // Starts the copy on its own thread (after a successful Prepare).
  void Start();
  // Ends the transfer at once, joins the thread and deletes the cache file.
  void Stop();

 private:
  struct Attempt;
  void Run(std::stop_token stop);
  void Fail(const std::string& text);

  std::string m_src;
  QmvDownloadTiming m_timing;
  std::uint64_t m_freeSpaceMargin;
  std::string m_path;
  int m_file = -1;  // written only by the thread while it runs
  CDownloadProgress m_progress;
  std::jthread m_thread;
};
