/*
 * Works out a join's output and its frame arithmetic. PlanJoin takes the largest size and the
 * timing of the clip with the most sound blocks, and ChooseClipMode measures each clip against
 * that plan. CFramePacer turns each input frame of a recoded clip into zero or more output frames.
 * CSilenceForFrames spaces silent blocks among the frames of a clip without sound.
 */
#include "drovi/editing/join_plan.h"

#include <algorithm>
#include <cmath>

JoinPlan PlanJoin(std::span<const JoinClipFacts> clips) {
  JoinPlan plan;
  if (clips.empty()) return plan;
  for (size_t i = 0; i < clips.size(); ++i) {
    const JoinClipFacts& clip = clips[i];
    plan.width = std::max(plan.width, clip.width);
    plan.height = std::max(plan.height, clip.height);
    plan.totalChunks += clip.statistics.soundBlocks + clip.statistics.frames;
    // The test is strictly greater and clip 0 starts as the setting, so of clips with equal block
    // counts the first one keeps it.
    if (clip.statistics.soundBlocks > clips[plan.settingClip].statistics.soundBlocks) plan.settingClip = i;
  }
  // The setting clip's own timing: its period, its stream rate and its
  // frames per block, so a clip like it is copied and the joined movie can
  // be joined again without recoding.
  const ClipReadStatistics& setting = clips[plan.settingClip].statistics;
  plan.microSecPerFrame = setting.framePeriodUs;
  plan.rate = setting.streamRate;
  plan.framesPerSecond = setting.framesPerSecond;
  plan.framesPerBlock = setting.framesPerBlock;
  plan.ratesDiffer = std::any_of(clips.begin(), clips.end(), [&](const JoinClipFacts& clip) {
    return !SameFramesPerBlock(clip.statistics.framesPerBlock, plan.framesPerBlock);
  });
  return plan;
}

// Truncation toward zero: 7.41 and 7.49 both give 74 and compare equal, while 7.5 gives 75.
bool SameFramesPerBlock(float a, float b) { return static_cast<int>(a * 10.0f) == static_cast<int>(b * 10.0f); }

EClipMode ChooseClipMode(const JoinClipFacts& clip, const JoinPlan& plan) {
  const float c = clip.statistics.framesPerBlock;
  if (SameFramesPerBlock(c, plan.framesPerBlock) && clip.width == plan.width && clip.height == plan.height) {
    return EClipMode::kCopy;
  }
  return c <= plan.framesPerBlock ? EClipMode::kRepeat : EClipMode::kDrop;
}

float PacingFramesPerBlock(uint32_t rate) { return static_cast<float>(rate) / 4000.0f; }

CFramePacer::CFramePacer(float outputFramesPerBlock, float clipFramesPerBlock)
    : m_repeat(clipFramesPerBlock <= outputFramesPerBlock), m_outputPerBlock(outputFramesPerBlock) {
  if (m_repeat) {
    m_ratio = clipFramesPerBlock > 0 ? outputFramesPerBlock / clipFramesPerBlock : 1.0f;
    m_copies = m_ratio;
  } else {
    m_budget = outputFramesPerBlock;
  }
}

int CFramePacer::OnVideoChunk() {
  if (m_repeat) {
    int copies = 0;
    // With B 7.5 and c 5, r is 1.5 and a goes 1.5, 2.0, 1.5, ..., so the frames are written 1, 2,
    // 1, 2 times.
    while (m_copies >= 1.0f) {
      ++copies;
      m_copies -= 1.0f;
    }
    m_copies += m_ratio;
    return copies;
  }
  // With B 6.25 the budget admits six frames and leaves 0.25, which becomes 6.5. No frame is then
  // written until OnSoundChunk allows writing again.
  if (!m_writing) return 0;
  int copies = 0;
  if (m_budget >= 1.0f) {
    copies = 1;
    m_budget -= 1.0f;
  }
  if (m_budget < 1.0f) {
    m_budget += m_outputPerBlock;
    m_writing = false;
  }
  return copies;
}

void CFramePacer::OnSoundChunk() { m_writing = true; }

CSilenceForFrames::CSilenceForFrames(float clipFramesPerBlock)
    : m_framesPerBlock(clipFramesPerBlock > 0 ? clipFramesPerBlock : 1.0f) {}

int CSilenceForFrames::BeforeFrame() {
  int blocks = 0;
  // Block n goes ahead of frame llround(n × c). With c 2.5, blocks 0, 1 and 2 go ahead of frames
  // 0, 3 (2.5 rounds up) and 5. With c below 1, one frame can get several blocks.
  while (m_frames >= std::llround(static_cast<double>(m_blocks) * m_framesPerBlock)) {
    ++m_blocks;
    ++blocks;
  }
  ++m_frames;
  return blocks;
}

int SilentBlocksForFrames(float clipFramesPerBlock, int frames) {
  CSilenceForFrames silence(clipFramesPerBlock);
  int blocks = 0;
  for (int frame = 0; frame < frames; ++frame) blocks += silence.BeforeFrame();
  return blocks;
}
