#pragma once
// The export of a DroviTong document into one AVI movie, on a worker thread
// that Stop ends after the current 250 ms block and the destructor joins.
//
// Every slot is composed by the stage composer into the frame buffer; each
// block starts with its mixed sound chunk, then its frames (some left out by
// the audio-sync accumulator). The movie is written to a temporary file in
// the output's folder and renamed to the output when the writer closed it
// without error; a stop counts as success (the movie ends with the block).
// A writer that could not open or a write that failed leaves an earlier
// file of the output's name as it was, and FinishText gives the writer's
// reason.
//
// The job reads the project, which must not change while it runs, and
// keeps its own slot cursor: the view takes Slot, Blocks and LatestFrame
// when it paints.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "media/avi_codecs.h"

class CTongProject;

class CExportJob {
 public:
  static constexpr const char* kFinishedText = "내보내기 종료";

  explicit CExportJob(CTongProject& project, AviCodecSet codecs = InstalledAviCodecs());
  ~CExportJob();
  CExportJob(const CExportJob&) = delete;
  CExportJob& operator=(const CExportJob&) = delete;

  // Starts the worker; onFinished runs on it at the end (after the file is
  // in place). False when a job is running already.
  bool Start(const std::string& outputPath, double audioSync, std::function<void()> onFinished = {});
  // Ends the export after the current block.
  void Stop() { m_stop = true; }
  // Stops and waits for the worker.
  void StopAndJoin();
  bool IsRunning() const { return m_running.load(); }

  // Published while it runs.
  std::int32_t Slot() const { return m_slot.load(); }
  std::int32_t Blocks() const { return m_blocks.load(); }
  std::int32_t FramesWritten() const { return m_framesWritten.load(); }
  // The last composed frame (frame form), empty before the first.
  std::vector<std::uint8_t> LatestFrame() const;

  // After the end: whether the movie is in place, and the text to show
  // ("내보내기 종료" or the writer's reason; empty when the writer showed
  // its own box already).
  bool Succeeded() const { return m_succeeded.load(); }
  std::string FinishText() const;

 private:
  void Run(std::string outputPath, double audioSync);
  void Finish(bool succeeded, std::string text);

  CTongProject& m_project;
  AviCodecSet m_codecs;
  std::thread m_thread;
  std::function<void()> m_onFinished;
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_running{false};
  std::atomic<bool> m_succeeded{false};
  std::atomic<std::int32_t> m_slot{0};
  std::atomic<std::int32_t> m_blocks{0};
  std::atomic<std::int32_t> m_framesWritten{0};
  mutable std::mutex m_mutex;
  std::vector<std::uint8_t> m_latestFrame;  // under m_mutex
  std::string m_finishText;  // under m_mutex
};
