/*
 * A background jthread saves an object's pictures from consecutive slots as BMP files. It counts
 * each saved file in m_done and keeps the first failure's text under m_errorMutex. Start stops any
 * running export before resetting the counters. The project and object are captured by reference
 * and used until the thread ends, which Stop and the destructor wait for.
 */
#include "drovitong/jobs/scene_export_job.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "drovitong/document/tong_project.h"
#include "drovitong/timeline/timeline_object.h"
#include "drovitong/timeline/time_slot.h"
#include "media/dib_image.h"
#include "platform/paths.h"

// The frame's rows are packed 24-bit, width × 3 bytes with no padding. Each is copied into the
// picture row by row at the picture's stride.
bool SaveFrameFormBmp(const std::string& path, const std::uint8_t* frame, int width, int height) {
  CDibImage picture;
  if (picture.Create(width, height, 24) == 0) return false;
  std::uint8_t* rows = picture.LockBits();
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
  for (int y = 0; y < height; ++y)
    std::memcpy(rows + static_cast<std::size_t>(y) * picture.Stride(), frame + y * rowBytes, rowBytes);
  picture.Unlock();
  // The temporary name keeps the ".bmp" that chooses the format.
  const std::string temporary = paths::FolderOf(path) + "." + paths::FileNameOf(path) + ".part.bmp";
  // On any failure the temporary file is removed and any file already at path is left in place.
  if (picture.SaveFile(temporary) == 0 || std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

CSceneExportJob::~CSceneExportJob() { Stop(); }

void CSceneExportJob::Start(CTongProject& project, CTimelineObject& object, std::int32_t firstSlot, int count,
                            SceneExportPlace place) {
  // The old worker is stopped before the counters and error are reset, so it cannot touch them
  // afterwards.
  Stop();
  m_done = 0;
  // A count of zero or below gives a total of 0.
  m_total = count > 0 ? count : 0;
  {
    std::lock_guard lock(m_errorMutex);
    m_error.clear();
  }
  m_finished = false;
  m_worker = std::jthread([this, &project, &object, firstSlot, count, place = std::move(place)](std::stop_token stop) {
    Run(stop, project, object, firstSlot, count, place);
    // m_finished is set after Run on every path: done, stopped or failed.
    m_finished = true;
  });
}

void CSceneExportJob::Stop() {
  if (!m_worker.joinable()) return;
  // The stop request is checked once per slot, so the picture being saved is finished first.
  m_worker.request_stop();
  m_worker.join();
}

std::string CSceneExportJob::ErrorText() const {
  std::lock_guard lock(m_errorMutex);
  return m_error;
}

void CSceneExportJob::Run(std::stop_token stop, CTongProject& project, CTimelineObject& object,
                          std::int32_t firstSlot, int count, const SceneExportPlace& place) {
  for (int n = 0; n < count && !stop.stop_requested(); ++n) {
    const CTimeSlot* slot = project.Slots().Slot(firstSlot + n);
    const CActionNode* node = slot != nullptr ? slot->FindPlacement(&object) : nullptr;
    // Ending early leaves m_done below m_total with no error text.
    if (node == nullptr) break;  // the object's run of slots has ended
    const std::string path = SceneFileName(place, n + 1);
    bool saved = false;
    {
      const CPictureLease lease =
          object.PictureFor(*node, n == 0 ? EPictureRoad::kFromKeyFrame : EPictureRoad::kSequential);
      saved = lease && SaveFrameFormBmp(path, lease.Pixels().data(), lease.Width(), lease.Height());
    }
    if (!saved) {
      char text[4096];
      // snprintf cuts the message to fit 4096 bytes.
      std::snprintf(text, sizeof text, kSaveFailedFormat, path.c_str());
      std::lock_guard lock(m_errorMutex);
      m_error = text;
      return;
    }
    ++m_done;
  }
}
