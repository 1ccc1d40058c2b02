/*
 * Picks the preview mode for a timeline object by its kind. For a picture block, it gives the
 * window a source that reads each picture when asked. Unhandled kinds, and a block that fails its
 * cast, end at CloseItem.
 */
#include "drovitong/panels/preview_item.h"

#include "drovitong/panels/preview_window.h"
#include "drovitong/stage/stage_widget.h"
#include "drovitong/timeline/audio_object.h"
#include "drovitong/timeline/block_object.h"

namespace {

// Picture n of the block, read on the sequence's worker; an empty picture
// when the block cannot give it.
QImage BlockPicture(CBlockObject& block, int n) {
  // The node exists only to name picture n to PictureFor; an empty lease gives a null image.
  CActionNode node;
  node.object = &block;
  node.frameIndex = n;
  const CPictureLease lease = block.PictureFor(node);
  if (!lease) return {};
  return FrameFormToImage(lease.Pixels(), lease.Width(), lease.Height());
}

}  // namespace

bool ShowObjectInPreview(CPreviewWindow& preview, CTimelineObject& object, int documentFps, std::string* failure) {
  switch (object.Kind()) {
    case kTimelineMovie: {
      if (preview.OpenMovie(object.SourcePath())) return true;
      *failure = kPreviewMovieFailedFormat;
      failure->replace(failure->find("%s"), 2, object.SourcePath());
      return false;
    }
    case kTimelineAudio: {
      auto* audio = dynamic_cast<CAudioObject*>(&object);
      return audio != nullptr && preview.ShowVideoObject(*audio);
    }
    case kTimelineBlock: {
      auto* block = dynamic_cast<CBlockObject*>(&object);
      if (block == nullptr) break;
      // The lambda holds the block pointer and runs on the sequence's worker.
      return preview.ShowSequence(block->FrameCount(), documentFps,
                                  [block](int n) { return BlockPicture(*block, n); });
    }
    default: break;
  }
  preview.CloseItem();
  return false;
}
