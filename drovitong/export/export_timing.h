#pragma once
// The arithmetic of an export: frames per 250 ms block, the sound start
// factor from the audio-sync value, and the accumulator that leaves out a
// frame now and then so the picture keeps pace with the sound.
#include <cstdint>

// The audio-sync value the view starts with: 60 s exports at 25 and 30 fps
// then end within one frame period of their sound (bench/export_sync_bench).
inline constexpr double kDefaultAudioSync = 0.001;

// The value held to [0, 1): below 0 (or not a number) gives 0, 1 and above
// the largest value under 1.
double ClampAudioSync(double value);

// Frames of block i (counted from 0): 6, 6, 6, 7 at 25 fps, 7, 8 otherwise.
int FramesInBlock(int fps, std::int64_t block);

// The factor that maps an object's start slot to the slot whose block first
// sounds it: 1.001 ÷ (1 + audio-sync value).
double SoundStartFactor(double audioSync);

// Where an object starting at startSlot begins to sound: at the time slot
// round(startSlot × k) has at the document's rate ((slot − 1) ÷ fps), where
// its picture begins, as a block (from 0) and the 48000 Hz frames into it.
struct SoundStart {
  std::int64_t block = 0;
  int offsetFrames = 0;
};
SoundStart SoundStartOf(std::int32_t startSlot, double factor, int fps);

// One frame after another: Write says whether this frame is written. The
// frames left out follow the audio-sync value's share, each at the frame
// nearest its due point (the accumulator starts half a frame in), so the
// picture stays within half a frame of its sound. A frame that only
// repeats the picture before it (a placed movie holding a frame) is left
// out instead, up to a frame before its due point: a movie whose rate the
// document meets by repeating a picture loses just those repeats, and keeps
// its pictures beside its sound.
class CFrameDropper {
 public:
  explicit CFrameDropper(double audioSync) : m_step(ClampAudioSync(audioSync)) {}
  bool Write(bool repeatsPrevious = false);

 private:
  double m_step;
  double m_accumulator = 0.5;
};
