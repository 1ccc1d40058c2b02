/*
 * Maps a document-file kind number to a new object of its class. The head kind 0 and any unknown
 * number give null, so callers must check before use.
 */
#include "drovitong/timeline/audio_object.h"
#include "drovitong/timeline/block_object.h"
#include "drovitong/timeline/picture_object.h"
#include "drovitong/timeline/timeline_object.h"
#include "drovitong/timeline/video_object.h"

std::unique_ptr<CTimelineObject> MakeTimelineObject(std::int32_t kind) {
  switch (kind) {
    case kTimelineMovie: return std::make_unique<CVideoObject>();
    case kTimelineAudio: return std::make_unique<CAudioObject>();
    case kTimelineBlock: return std::make_unique<CBlockObject>();
    case kTimelinePicture: return std::make_unique<CPictureObject>();
    default: return nullptr;
  }
}
