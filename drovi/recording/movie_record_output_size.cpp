/*
 * Maps a combo selection to an output size. Any choice it cannot apply falls back to Unchanged,
 * which keeps the remembered selection with apply false.
 */
#include "drovi/recording/movie_record_output_size.h"

namespace {

// Indexed by the first five combo items, in their order.
constexpr RecordingSize kFixedSizes[] = {{320, 240}, {640, 480}, {640, 400}, {700, 480}, {700, 400}};

OutputSizeChoice Unchanged(int remembered) {
  OutputSizeChoice choice;
  choice.selection = remembered;
  return choice;
}

}  // namespace

OutputSizeChoice ChooseOutputSize(int selection, int remembered, RecordingSize source,
                                  std::optional<RecordingSize> custom) {
  OutputSizeChoice choice;
  choice.apply = true;
  choice.selection = selection;
  if (selection >= 0 && selection < kOutputSizeMovie) {
    choice.size = kFixedSizes[selection];
    choice.placementEnabled = true;
  } else if (selection == kOutputSizeMovie) {
    choice.size = EvenRecordingSize(source.width, source.height);
    // The output is filled only when rounding kept the size; a 641 × 480 movie becomes 640 × 480
    // and is placed rather than filled.
    choice.fill = choice.size == source;
  } else if (selection == kOutputSizeCustom) {
    if (!custom) return Unchanged(remembered);
    choice.size = EvenRecordingSize(custom->width, custom->height);
    choice.placementEnabled = true;
  } else {
    return Unchanged(remembered);
  }
  if (choice.size.width <= 0 || choice.size.height <= 0) return Unchanged(remembered);
  return choice;
}
