// The inspection of any AVI on arbitrary bytes: every size read from the file
// must stay inside it, and the report must stay consistent.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "fuzz/fuzz_check.h"
#include "media/avi_examiner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CAviInspector inspector;
  const int result = inspector.InspectSource(std::make_unique<CAviMemorySource>(data, size));
  Check(result == 1 || result == -1);
  Check(result == -1 || (inspector.IsAvi() && !inspector.IsDamaged() && inspector.HasIdx1()));
  Check(inspector.IsAvi() || (!inspector.HasVideoHeader() && inspector.GetVideoCount() == 0));
  Check(inspector.GetMovieDataStart() <= size);
  Check(inspector.InfoBody().size() <= CAviInspector::kMaxInfoBytes);
  Check(18u + inspector.GetAudioExtraSize() <= CAviInspector::kAudioFormatRoom);
  Check(inspector.GetVideoHandler().size() == 4);
  (void)inspector.InfoText();
  return 0;
}
