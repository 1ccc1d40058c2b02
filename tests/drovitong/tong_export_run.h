#pragma once
// DroviTong's export run as the user runs it: started with the default
// sound sync, events pumped until the job's closing message, or stopped
// once it has written some blocks.
#include <string>

#include "drovitong/document/tong_project.h"
#include "drovitong/export/export_job.h"
#include "drovitong/export/export_timing.h"
#include "tests/support/event_loop.h"
#include "tests/support/message_box_recorder.h"

// Exports project to output to its end, or stops the export once
// stopAfterBlocks blocks were written (0: never). The blocks written go to
// *blocks; true when the export succeeded.
inline bool RunTongExport(CTongProject& project, const std::string& output, const CMessageBoxRecorder& boxes,
                          int stopAfterBlocks, int* blocks) {
  CExportJob job(project);
  const std::size_t boxesBefore = boxes.Boxes().size();
  if (!job.Start(output, kDefaultAudioSync)) return false;
  if (stopAfterBlocks > 0) {
    if (!ProcessEventsUntil([&] { return job.Blocks() >= stopAfterBlocks || !job.IsRunning(); }, 300000)) return false;
    job.Stop();
  }
  if (!ProcessEventsUntil([&] { return !job.IsRunning() && boxes.Boxes().size() > boxesBefore; }, 600000)) return false;
  *blocks = job.Blocks();
  return job.Succeeded();
}
