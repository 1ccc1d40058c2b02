#pragma once
// How a clip's AC-3 stream starts, and so how far its decoded sound lies
// behind the sound recorded. Files written before the writers aligned their
// streams are primed: the encoder put one frame of pure silence ahead of the
// first sample, and the first sample comes out of a decoder after
// kAc3RoundTripDelay frames. Today's files are aligned: byte n carries PCM
// frame n, and only the decoder's priming (kAc3AlignedRoundTripDelay) stands
// between them.
//
// The two are told apart by the stream's first AC-3 frame: a primed stream's
// decodes to exact zeros, an aligned stream's to the first samples recorded
// (its transform reaches 1792 samples in: the frame and the overlap after
// it). An aligned clip whose recording starts with at least 1792 samples of
// digital silence would read as primed and its sound, all of it, would sit
// 1792 samples (37 ms) early against its picture. A closed file settles that
// case by its last chunk: a primed stream's chunks are all one block
// (12000 bytes), while an aligned writer's last chunk carries the rest of its
// final frame and so is longer, unless the stream's blocks already end on a
// frame (every 16 blocks) or the file was cut before it closed.
#include <cstdint>
#include <span>

enum class EClipSoundStart { kAligned, kPrimed };

// Judges a stream by its first AC-3 frame (the stream's first
// kAc3FrameBytes bytes). A frame that is short or does not decode tells
// nothing; the stream is then taken as aligned, as the writers make it.
EClipSoundStart ClipSoundStartOf(std::span<const std::uint8_t> firstFrame);

// Judges a whole stream: aligned when its last chunk (lastChunkBytes) is
// longer than a block, else by its first frame as above.
EClipSoundStart ClipSoundStartOf(std::span<const std::uint8_t> firstFrame, std::uint32_t lastChunkBytes);

// PCM frames between a sample recorded and the same sample leaving
// CAc3Decoder for a stream that starts that way.
int ClipSoundRoundTripDelay(EClipSoundStart start);
