#pragma once
// A stand-in for the web movie's download: copies a movie into its cache
// file a piece at a time on a thread of its own, publishing each piece
// through the progress, and optionally fails after some bytes. Stop ends
// the thread at once, joins it and deletes the cache file.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "droviplayer/player_ctrl_services.h"
#include "media/qmv_stream_download_progress.h"
#include "tests/support/temp_dir.h"

class CTrickleDownload final : public IPlayerDownload {
 public:
  CTrickleDownload(const std::string& source, std::string cache, std::size_t piece, std::chrono::milliseconds every,
                   std::size_t failAfter = SIZE_MAX)
      : m_bytes(ReadFileBytes(source)), m_cache(std::move(cache)), m_piece(piece), m_every(every),
        m_failAfter(failAfter) {
    WriteFileBytes(m_cache, "");
  }
  ~CTrickleDownload() override { Stop(); }

  const std::string& CacheFile() const override { return m_cache; }
  CDownloadProgress& Progress() override { return m_progress; }
  bool Start() override {
    m_thread = std::jthread([this](std::stop_token stop) { Run(stop); });
    return true;
  }
  void Stop() override {
    if (m_thread.joinable()) {
      m_thread.request_stop();
      m_thread.join();
    }
    m_progress.Stop();
    std::error_code ignored;
    std::filesystem::remove(m_cache, ignored);
  }

 private:
  void Run(std::stop_token stop) {
    std::FILE* file = std::fopen(m_cache.c_str(), "wb");
    if (file == nullptr) return m_progress.Fail("cannot write the cache");
    std::size_t written = 0;
    std::mutex mutex;
    std::condition_variable_any wake;
    while (written < m_bytes.size() && !stop.stop_requested()) {
      if (written >= m_failAfter) {
        std::fclose(file);
        return m_progress.Fail("broken off");
      }
      const std::size_t n = std::min(m_piece, m_bytes.size() - written);
      std::fwrite(m_bytes.data() + written, 1, n, file);
      std::fflush(file);
      written += n;
      m_progress.SetBytes(written);
      std::unique_lock lock(mutex);
      wake.wait_for(lock, stop, m_every, [] { return false; });
    }
    std::fclose(file);
    if (!stop.stop_requested()) m_progress.Complete();
  }

  std::string m_bytes;
  std::string m_cache;
  std::size_t m_piece;
  std::chrono::milliseconds m_every;
  std::size_t m_failAfter;
  CDownloadProgress m_progress;
  std::jthread m_thread;
};
