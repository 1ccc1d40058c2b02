/*
 * Parses and checks the 12-byte PBL header. Each picture is sized through the frame form, so the
 * same positivity and 512 MB rules apply, and the declared pictures must fit in the file.
 */
#include "drovitong/timeline/pbl_header.h"

#include "drovitong/timeline/frame_form.h"
#include "media/little_endian.h"

std::uint64_t PblHeader::FrameBytes() const { return FrameFormBytes(width, height); }

std::optional<PblHeader> ParsePblHeader(const std::uint8_t* bytes, std::uint64_t fileLength) {
  if (fileLength < PblHeader::kBytes) return std::nullopt;
  PblHeader header{GetLeInt32(bytes), GetLeInt32(bytes + 4), GetLeInt32(bytes + 8)};
  // A negative count is refused; zero pictures pass.
  if (header.frames < 0) return std::nullopt;
  const std::uint64_t frameBytes = header.FrameBytes();
  if (frameBytes == 0) return std::nullopt;
  // N × frame bytes within the file, tested by division so nothing overflows.
  if (static_cast<std::uint64_t>(header.frames) > (fileLength - PblHeader::kBytes) / frameBytes) return std::nullopt;
  return header;
}
