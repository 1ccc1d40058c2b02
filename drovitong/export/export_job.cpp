/*
 * Runs the export on a worker thread. Start resets the counters and launches Run, which opens the
 * AVI writer, composes each slot into a frame, mixes one sound chunk at the start of each block
 * and hands both to a writing stage that runs on its own thread. The view polls Slot, Blocks and
 * LatestFrame. m_frameWanted lets the worker copy a frame only after a LatestFrame call, and the
 * copy crosses threads as a shared pointer under m_mutex. Finish clears m_running last, after the
 * text is stored and posted and the callback has run.
 */
#include "drovitong/export/export_job.h"

#include <cstdio>
#include <memory>

#include "drovitong/compose/stage_composition.h"
#include "drovitong/document/tong_project.h"
#include "drovitong/export/export_sound_mix.h"
#include "drovitong/export/export_timing.h"
#include "drovitong/export/export_writing_stage.h"
#include "drovitong/export/slot_repeat.h"
#include "media/tong_avi_writer.h"
#include "platform/message_box.h"

CExportJob::CExportJob(CTongProject& project, AviCodecSet codecs) : m_project(project), m_codecs(std::move(codecs)) {}

CExportJob::~CExportJob() { StopAndJoin(); }

bool CExportJob::Start(const std::string& outputPath, double audioSync, std::function<void()> onFinished) {
  // Refused while running. A finished thread that was never joined is joined first, because
  // assigning to a joinable std::thread terminates the program.
  if (m_running.load()) return false;
  if (m_thread.joinable()) m_thread.join();
  m_stop = false;
  m_succeeded = false;
  m_slot = 0;
  m_blocks = 0;
  m_framesWritten = 0;
  // Set so the first composed frame is published without waiting for a request.
  m_frameWanted = true;
  m_onFinished = std::move(onFinished);
  m_running = true;
  m_thread = std::thread([this, outputPath, audioSync] { Run(outputPath, audioSync); });
  return true;
}

void CExportJob::StopAndJoin() {
  m_stop = true;
  if (m_thread.joinable()) m_thread.join();
}

std::shared_ptr<const std::vector<std::uint8_t>> CExportJob::LatestFrame() const {
  // Raises the request before taking the lock, so the worker publishes its next composed frame.
  // The returned pointer keeps its frame alive even after a newer one replaces it.
  m_frameWanted = true;
  std::lock_guard lock(m_mutex);
  return m_latestFrame;
}

void CExportJob::PublishFrame(const std::vector<std::uint8_t>& frame) {
  // The copy is made outside the lock; only the pointer swap is guarded, which keeps the UI
  // thread's wait short.
  auto published = std::make_shared<const std::vector<std::uint8_t>>(frame);
  std::lock_guard lock(m_mutex);
  m_latestFrame.swap(published);
}

std::string CExportJob::FinishText() const {
  std::lock_guard lock(m_mutex);
  return m_finishText;
}

void CExportJob::Finish(bool succeeded, std::string text) {
  {
    std::lock_guard lock(m_mutex);
    m_finishText = std::move(text);
  }
  m_succeeded = succeeded;
  const std::string shown = FinishText();
  if (!shown.empty()) PostMessageBox(shown);
  if (m_onFinished) m_onFinished();
  // Cleared last, so a poller that sees the job stopped also finds the result and text set.
  m_running = false;
}

void CExportJob::Run(std::string outputPath, double audioSync) {
  const int width = m_project.Settings().width;
  const int height = m_project.Settings().height;
  const int fps = m_project.Fps();
  CTongAviWriter writer(width, height, fps == 25 ? 40000 : 33367, static_cast<std::uint32_t>(fps) * 1000, m_codecs);

  // Written beside the name and renamed to it when complete.
  if (!writer.OpenFile(outputPath, EAviOutput::kWholeJob)) {
    // Without its codecs the writer has shown its own box already.
    const bool writerShowed = !writer.HasVideoCompressor() || !writer.HasAudioEncoder() || writer.ErrorText().empty();
    Finish(false, writerShowed ? std::string() : writer.ErrorText());
    return;
  }

  // Movies and audio objects with their first slot, in object-list order.
  std::vector<std::pair<CTimelineObject*, std::int32_t>> sounding;
  // Every object is reset to the start of playback. Only movies and audio objects with a first
  // slot above zero join the mix.
  for (const auto& object : m_project.Objects()) {
    object->SetVolume(16);
    object->SetFirstFrame();
    object->ResetSound();
    if (object->Kind() == kTimelineMovie || object->Kind() == kTimelineAudio) {
      const std::int32_t first = m_project.Slots().FirstSlotOf(object.get());
      if (first > 0) sounding.emplace_back(object.get(), first);
    }
  }
  // The same audio-sync value shifts each sound's start and drives the dropper that leaves out
  // frames.
  const double startFactor = SoundStartFactor(audioSync);
  CExportSoundMix mix;
  CFrameDropper dropper(audioSync);
  const std::int32_t slotCount = m_project.SlotCount();
  const std::size_t frameBytes = static_cast<std::size_t>(width) * height * 3;
  // This thread composes and mixes; the stage compresses and writes.
  CExportWritingStage stage(writer, m_framesWritten);
  std::vector<std::uint8_t> frame;
  CStageComposer composer;
  bool handed = true;
  std::int32_t slot = 1;
  // Each pass is one block of FramesInBlock frames. The loop ends after the last slot, when the
  // stage refuses a hand-over, or after a block once a stop is requested.
  for (std::int64_t block = 0; slot <= slotCount && handed; ++block) {
    const int count = FramesInBlock(fps, block);
    for (int i = 0; i < count && slot <= slotCount && handed; ++i, ++slot) {
      m_slot = slot;
      const CTimeSlot& current = *m_project.Slots().Slot(slot);
      // Compared with the previous slot; slot 1 has none.
      const bool repeat = SlotRepeatsMoviePicture(current, slot > 1 ? m_project.Slots().Slot(slot - 1) : nullptr);
      // A frame handed to the stage left the buffer empty, so a new one is taken from the stage; a
      // dropped frame's buffer is reused as it is.
      if (frame.empty()) frame = stage.TakeFrameBuffer(frameBytes);
      composer.SetStage(frame, width, height);
      composer.ComposeSlot(current, EPictureRoad::kSequential);
      // Sound goes first in each block: sounds whose start falls in this block join the mix, then
      // one chunk of the mix is sent.
      if (i == 0) {
        for (const auto& [object, first] : sounding) {
          const SoundStart start = SoundStartOf(first, startFactor, fps);
          if (start.block == block) mix.Add(object, start.offsetFrames);
        }
        handed = stage.SendSound(reinterpret_cast<const std::uint8_t*>(mix.NextBlock()), CExportSoundMix::kBlockBytes);
      }
      // exchange clears the request, so each LatestFrame call yields at most one copy.
      if (m_frameWanted.exchange(false)) PublishFrame(frame);
      // A frame handed over leaves `frame` empty; one left out keeps its
      // buffer for the next slot.
      if (handed && dropper.Write(repeat)) handed = stage.SendFrame(std::move(frame));
    }
    // Counted even for a short last block. The stop check follows it, so a stop ends the movie at
    // a block boundary.
    ++m_blocks;
    if (m_stop.load()) break;
  }
  // Waits for the writing stage. A failed write abandons the file, and the movie counts as closed
  // only when the index, the close and every write succeeded.
  const bool written = stage.Finish();
  if (!written) writer.AbandonFile();
  const bool closed = writer.WriteIndex() && writer.Close() && written;
  if (!closed) {
    Finish(false, writer.ErrorText().empty() ? "파일을 기록 할수가 없습니다." : writer.ErrorText());
    return;
  }
  Finish(true, kFinishedText);
}
