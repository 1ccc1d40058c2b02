// The document file reader over memory: both variants, then a project made
// of what was read with objects that open no files, written again.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "drovitong/document/qtd_document.h"
#include "drovitong/document/qtd_file.h"

namespace {

class CNoFileObject : public CTimelineObject {
 public:
  explicit CNoFileObject(std::int32_t kind) : CTimelineObject(kind) {}
  bool Open(const std::string&) override { return true; }
  int PlacedFrameCount() const override { return Kind() == kTimelineMovie ? 4 : 0; }
  std::uint32_t PlacedFrameKey(int frame) const override { return static_cast<std::uint32_t>(frame) * 16; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto file = ParseQtdBytes(bytes);
  if (!file) return 0;
  const auto project = ProjectOfQtd(*file, [](std::int32_t kind) { return std::make_unique<CNoFileObject>(kind); });
  if (project) {
    const std::string written = WriteQtdBytes(QtdFileOf(*project));
    if (!ParseQtdBytes(written)) __builtin_trap();  // the writer never writes what the reader refuses
  }
  return 0;
}
