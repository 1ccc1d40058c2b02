#pragma once
// The thumbnails the player engine's index makes of a local QMV, for tests
// that show them in the strip or compare the strip with them.
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "droviplayer/qmv_player.h"
#include "media/avi_video_decoder.h"
#include "tests/droviplayer/drained_sound_output.h"
#include "tests/support/virtual_clock.h"
#include "tests/support/wait_for.h"

// The index's thumbnails for the page's Subnail (the engine counts one more
// part than thumbnails wanted); empty when the movie would not start or the
// index did not end within the deadline.
inline std::vector<QmvThumbnail> IndexedThumbnails(const std::string& qmv, int subnail,
                                                   std::chrono::seconds deadline) {
  CVirtualClock clock;
  CDrainedOutput output(clock);
  QmvPlayerParts parts;
  parts.decoders = InstalledAviVideoDecoder();
  parts.output = &output;
  parts.clock = &clock;
  parts.subnail = subnail;
  CQmvPlayer player(std::move(parts));
  if (!player.StartLocal(qmv)) return {};
  if (!WaitFor([&] { return player.IndexDone(); }, deadline, "the movie's index")) return {};
  std::vector<QmvThumbnail> thumbnails = player.Thumbnails().Snapshot();
  player.Close();
  return thumbnails;
}
