#pragma once
// The arithmetic of a join: the output format the clips give, how each clip
// is written (chunks copied, frames repeated or frames dropped), how many
// output frames each input frame becomes, and the silent blocks that stand
// for the sound of a clip without any.
#include <cstddef>
#include <cstdint>
#include <span>

#include "drovi/editing/clip_read_statistics.h"

// What a join needs to know of one clip.
struct JoinClipFacts {
  int width = 0;
  int height = 0;
  ClipReadStatistics statistics;  // after PrepareRead
};

// The output of a join.
struct JoinPlan {
  int width = 0;                  // W: the widest clip
  int height = 0;                 // H: the tallest clip
  size_t settingClip = 0;         // the clip with the most sound blocks (the first of equals)
  uint32_t microSecPerFrame = 0;  // its frame period
  uint32_t rate = 0;              // its own stream rate (over 1001)
  int framesPerSecond = 0;        // F: its integer frames a second
  float framesPerBlock = 0;       // B: its own frames per sound block
  int totalChunks = 0;            // sound blocks + frames of every clip
  bool ratesDiffer = false;       // a clip's frames per block differ from B (the join notice)
};

// Nothing sensible for an empty list (all zero).
JoinPlan PlanJoin(std::span<const JoinClipFacts> clips);

// Frames per block compared as the join compares them: (int)(c x 10).
bool SameFramesPerBlock(float a, float b);

enum class EClipMode {
  kCopy,    // chunks copied unchanged: same frames per block and size as the output
  kRepeat,  // fewer frames per block than the output: some frames written twice
  kDrop,    // more frames per block than the output: some frames left out
};

EClipMode ChooseClipMode(const JoinClipFacts& clip, const JoinPlan& plan);

// Frames per sound block of a stream rate (frames a second x 1000) as the
// pacing counts them: rate / 4000 in single precision, exact for the
// suite's rates. The clips' rate x 0.00025f rounds 7.5 up to 7.50000048 and
// 6.25 up to 6.25000048, which would move every repeat by a frame.
float PacingFramesPerBlock(uint32_t rate);

// How many output frames each input frame of a recoded clip becomes, so that
// B frames are written per sound block on average.
// Repeat (c <= B): r = B / c, a = r; each frame is written (int)a times, a
// losing 1 each time, then r is added. Drop (c > B): the budget b = B; a
// frame is written while writing is allowed and costs 1; once the budget is
// below 1, B is added and writing waits for the next sound chunk.
class CFramePacer {
 public:
  CFramePacer(float outputFramesPerBlock, float clipFramesPerBlock);
  // Output frames for the next input frame.
  int OnVideoChunk();
  // A sound chunk of the clip (or a block standing in for one).
  void OnSoundChunk();
  bool Repeats() const { return m_repeat; }

 private:
  bool m_repeat = true;
  float m_outputPerBlock = 0;
  float m_ratio = 1;   // r
  float m_copies = 1;  // a
  float m_budget = 0;  // b
  bool m_writing = true;
};

// A clip without sound blocks: one silent block goes ahead of every c of its
// input frames (block n ahead of frame round(n x c)), so the sound track
// keeps pace with its frames and the clips after it stay in step.
class CSilenceForFrames {
 public:
  explicit CSilenceForFrames(float clipFramesPerBlock);
  // Silent blocks to write ahead of the next input frame.
  int BeforeFrame();

 private:
  float m_framesPerBlock;
  int64_t m_frames = 0;
  int64_t m_blocks = 0;
};

// The silent blocks CSilenceForFrames puts ahead of frames input frames.
int SilentBlocksForFrames(float clipFramesPerBlock, int frames);
