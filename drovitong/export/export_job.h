#pragma once
// The export of a DroviTong document into one AVI movie, on a worker thread
// that Stop ends after the current 250 ms block and the destructor joins.
//
// Two stages: the worker composes every slot with the stage composer and
// mixes each block's sound, and hands them in order to a writing thread that
// compresses and writes them (export_writing_stage.h), so composing and
// compressing overlap. Each block starts with its mixed sound chunk, then
// its frames (some left out by the audio-sync accumulator). The movie is
// written to a temporary file in the output's folder and renamed to the
// output when the writer closed it without error; a stop counts as success
// (the movie ends with the block). A writer that could not open or a write
// that failed leaves an earlier file of the output's name as it was, and
// FinishText gives the writer's reason.
//
// The job reads the project, which must not change while it runs, and
// keeps its own slot cursor: the view takes Slot, Blocks and LatestFrame
// when it paints. A composed frame is copied for the view only when the view
// has asked since the last one.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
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
  // Ends the export after the current block (the frames handed to the
  // writing thread by then are written).
  void Stop() { m_stop = true; }
  // Stops and waits for the worker.
  void StopAndJoin();
  bool IsRunning() const { return m_running.load(); }

  // Published while it runs.
  std::int32_t Slot() const { return m_slot.load(); }
  std::int32_t Blocks() const { return m_blocks.load(); }
  std::int32_t FramesWritten() const { return m_framesWritten.load(); }
  // A frame (frame form) composed since the previous call, or the one that
  // call gave when none was composed since; nothing before the first. The
  // call asks the worker for the next frame it composes.
  std::shared_ptr<const std::vector<std::uint8_t>> LatestFrame() const;

  // After the end: whether the movie is in place, and the text to show
  // ("내보내기 종료" or the writer's reason; empty when the writer showed
  // its own box already).
  bool Succeeded() const { return m_succeeded.load(); }
  std::string FinishText() const;

 private:
  void Run(std::string outputPath, double audioSync);
  void Finish(bool succeeded, std::string text);
  // A copy of the frame becomes the latest frame.
  void PublishFrame(const std::vector<std::uint8_t>& frame);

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
  mutable std::atomic<bool> m_frameWanted{true};  // the view asked for a frame
  mutable std::mutex m_mutex;
  std::shared_ptr<const std::vector<std::uint8_t>> m_latestFrame;  // under m_mutex
  std::string m_finishText;  // under m_mutex
};
