// The SAMI subtitle loader on arbitrary file bytes: every caption must come out
// as UTF-8, never pure black, and every query must stay inside the lists.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "media/sami_reader.h"
#include "platform/text_encoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  static CSamiReader reader;
  Check(reader.LoadText(bytes) == 1);
  constexpr SCaptionColor kBlack{0, 0, 0};
  for (const auto& list : reader.Lists()) {
    Check(IsValidUtf8(list->ClassName()) && IsValidUtf8(list->Name()));
    uint32_t previous = 0;
    for (const CSubtitleItem& item : list->Items()) {
      Check(IsValidUtf8(item.Text()));
      Check(!(item.Color() == kBlack));
      Check(item.StartTime() >= previous);
      previous = item.StartTime();
    }
    Check(reader.SelectClass(list->Name()) != nullptr);
    for (uint32_t time : {0u, 1000u, previous, UINT32_MAX}) {
      reader.Seek(time);
      const CSubtitleItem caption = reader.CaptionAt(time);
      Check(caption.Text() == reader.GetCurrentText());
      Check(caption.Color() == reader.GetCurrentColor());
    }
  }
  reader.Rewind();
  return 0;
}
