#pragma once
// Saves the pictures of one object, slot after slot, as 24-bit BMP files
// "<folder><name><nnn>.bmp" (numbered from 1): from a first slot on, for at
// most a count of slots, while the slots hold the object. A worker does the
// work and publishes its counters for the progress window; a stop ends it
// between pictures. Each file is written under a temporary name and renamed
// when whole, so a picture that fails leaves no partial file: the job ends
// there with "<path> 파일을 저장할 수 없습니다.".
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "drovitong/dialogs/progress_job.h"
#include "drovitong/dialogs/scene_export_names.h"

class CTongProject;
class CTimelineObject;

class CSceneExportJob : public IProgressJob {
 public:
  static constexpr const char* kSaveFailedFormat = "%s 파일을 저장할 수 없습니다.";

  CSceneExportJob() = default;
  ~CSceneExportJob() override;
  CSceneExportJob(const CSceneExportJob&) = delete;
  CSceneExportJob& operator=(const CSceneExportJob&) = delete;

  // The project and the object stay unchanged until the job has finished
  // (the view is busy meanwhile).
  void Start(CTongProject& project, CTimelineObject& object, std::int32_t firstSlot, int count,
             SceneExportPlace place);
  // Asks the worker to stop and waits for it.
  void Stop();

  int Done() const override { return m_done.load(); }
  int Total() const override { return m_total.load(); }
  bool Finished() const override { return m_finished.load(); }
  void RequestStop() override { m_worker.request_stop(); }
  // The failure's text, empty when every picture was saved.
  std::string ErrorText() const;

 private:
  void Run(std::stop_token stop, CTongProject& project, CTimelineObject& object, std::int32_t firstSlot,
           int count, const SceneExportPlace& place);

  std::atomic<int> m_done{0};
  std::atomic<int> m_total{0};
  std::atomic<bool> m_finished{true};
  mutable std::mutex m_errorMutex;
  std::string m_error;
  std::jthread m_worker;
};

// Writes a frame-form picture (bottom-up BGR, unpadded rows) as a 24-bit BMP
// at path, whole or not at all.
bool SaveFrameFormBmp(const std::string& path, const std::uint8_t* frame, int width, int height);
