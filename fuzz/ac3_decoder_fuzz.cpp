// The AC-3 decoder on arbitrary chunk bytes: every run must give exactly four
// PCM bytes per AC-3 byte, whatever the stream holds, and a reset in between
// must not disturb that.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "platform/ac3_decoder.h"

extern "C" {
#include <libavutil/log.h>
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (av_log_set_level(AV_LOG_QUIET), true);
  (void)quiet;
  static CAc3Decoder decoder;
  if (!decoder.IsOpen()) Check(decoder.Open());
  decoder.Reset();
  // The first byte picks the run length (1..4096 bytes); a zero byte at the
  // start of a run asks for a reset.
  if (size == 0) return 0;
  const std::size_t run = 1 + static_cast<std::size_t>(data[0]) * 16;
  std::vector<std::uint8_t> pcm;
  for (std::size_t at = 1; at < size; at += run) {
    const std::size_t length = std::min(run, size - at);
    if (data[at] == 0) decoder.Reset();
    pcm.assign(length * 4, 0xEE);
    Check(decoder.Decode({data + at, length}, pcm));
  }
  return 0;
}
