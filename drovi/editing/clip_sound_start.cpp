/*
 * Tells primed from aligned AC-3 streams by decoding the first frame followed by a frame of zeros.
 * If everything after the decoder's delay comes out as exact zeros, the stream is primed. The
 * two-argument form first rules a stream aligned when its last chunk is longer than a block.
 */
#include "drovi/editing/clip_sound_start.h"

#include <algorithm>
#include <vector>

#include "media/pcm_block.h"
#include "platform/ac3_decoder.h"
#include "platform/ac3_format.h"

EClipSoundStart ClipSoundStartOf(std::span<const std::uint8_t> firstFrame) {
  if (firstFrame.size() < static_cast<size_t>(kAc3FrameBytes)) return EClipSoundStart::kAligned;
  CAc3Decoder decoder;
  if (!decoder.Open()) return EClipSoundStart::kAligned;
  // The frame comes out behind the decoder's priming: the bytes after it
  // (silence) hand out what it decoded to.
  std::vector<std::uint8_t> bytes(firstFrame.begin(), firstFrame.begin() + kAc3FrameBytes);
  // The zero second frame pushes the first frame's samples out of the decoder.
  bytes.resize(2 * kAc3FrameBytes, 0);
  std::vector<std::uint8_t> pcm(bytes.size() * kAc3PcmFrameBytes);
  // A failed decode or a frame the decoder counts as damaged gives no verdict, so aligned is
  // assumed.
  if (!decoder.Decode(bytes, pcm) || decoder.DamagedFrames() > 0) return EClipSoundStart::kAligned;
  const auto decoded = pcm.begin() + static_cast<std::ptrdiff_t>(kAc3DecoderDelay) * kAc3PcmFrameBytes;
  const bool silent = std::all_of(decoded, pcm.end(), [](std::uint8_t byte) { return byte == 0; });
  return silent ? EClipSoundStart::kPrimed : EClipSoundStart::kAligned;
}

EClipSoundStart ClipSoundStartOf(std::span<const std::uint8_t> firstFrame, std::uint32_t lastChunkBytes) {
  if (lastChunkBytes > static_cast<std::uint32_t>(kPcmBlockFrames)) return EClipSoundStart::kAligned;
  return ClipSoundStartOf(firstFrame);
}

int ClipSoundRoundTripDelay(EClipSoundStart start) {
  return start == EClipSoundStart::kPrimed ? kAc3RoundTripDelay : kAc3AlignedRoundTripDelay;
}
