/*
 * Leaves full level untouched and zeroes a silent block. Any level in between goes to
 * AttenuateSamples as its distance from full level.
 */
#include "drovitong/timeline/object_volume.h"

#include <algorithm>

#include "media/pcm_block.h"
#include "media/sound_sink_filter.h"

void ApplyObjectVolume(std::int16_t* samples, std::size_t count, int level) {
  if (level >= kPcmLevelFull) return;
  if (level <= kPcmLevelSilent) {
    std::fill(samples, samples + count, std::int16_t{0});
    return;
  }
  AttenuateSamples(samples, samples, count, kPcmLevelFull - level);
}
