// The web movie walker over any bytes: every read stays inside header word 1
// (when it is set) and the data, every record lies inside both, and the walk
// ends.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "fuzz/fuzz_check.h"
#include "media/qmv_walker.h"

namespace {

class CBoundedSource : public IAviByteSource {
 public:
  CBoundedSource(const std::uint8_t* data, std::size_t size, std::uint64_t limit)
      : m_data(data), m_size(size), m_limit(limit) {}
  bool ReadAt(std::uint64_t offset, void* data, std::size_t size) override {
    // The check precedes the copy, so a read outside the data or past the limit trips Check
    // instead of being done.
    Check(offset + size <= m_size && offset + size <= m_limit);
    std::memcpy(data, m_data + offset, size);
    return true;
  }
  std::uint64_t Length() const override { return m_size; }
  bool FileIdentity(std::uint64_t&, std::uint64_t&) const override { return false; }

 private:
  const std::uint8_t* m_data;
  std::size_t m_size;
  std::uint64_t m_limit;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto header = DecodeQmvHeader(std::span(data, size));
  if (!header) return 0;
  // A total length of 0 sets no limit: UINT64_MAX lets the limit test pass whenever the data test
  // does.
  const std::uint64_t limit = header->totalLength == 0 ? UINT64_MAX : header->totalLength;
  CBoundedSource source(data, size, limit);
  CQmvWalker walker(*header);
  std::uint64_t previous = walker.Offset();
  EQmvStep step;
  while ((step = walker.Next(source)) == EQmvStep::kRecord) {
    const QmvRecord& record = walker.Record();
    Check(record.payloadOffset + record.length <= size && record.payloadOffset + record.length <= limit);
    // A strictly growing offset rules out a walker that returns the same record again without
    // advancing.
    Check(walker.Offset() > previous);
    previous = walker.Offset();
  }
  // The source never fails a read, so the walk may end any way but kReadFailed; asking for more
  // must mean beyond the input's size.
  Check(step != EQmvStep::kReadFailed);
  if (step == EQmvStep::kNeedMore) Check(walker.NeededLength() > size);
  return 0;
}
