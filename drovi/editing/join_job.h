#pragma once
// The join: every clip of the list, in order, into one movie, with each
// clip's transition between it and the next.
//
// The output takes the largest clip size and the timing of the clip with the
// most sound blocks. A clip of the output's size and frames per block is
// copied chunk by chunk without recoding, decoding only the pictures the
// progress shows and the frames from its last key frame on (the picture the
// transition starts from); any other clip is decoded, centred on black and
// recoded, its frames repeated or dropped so that sound and picture keep
// pace. Sound chunks are always copied. Between two clips the transition
// leads from the last output frame to the next clip's first frame.
#include <string>
#include <vector>

#include "drovi/editing/editing_job.h"
#include "drovi/editing/join_plan.h"

class CJobOutput;
struct DibPicture;

class CJoinJob : public CEditingJob {
 public:
  static constexpr const char* kTransitionMessage = "영상 전환 프레임을 만듭니다. 잠시 기다리세요.";
  static constexpr const char* kWriteFailedText = "묶은 영화를 쓰지 못했습니다.";
  static constexpr const char* kEndText = "묶어 내기가 끝났습니다.";
  static constexpr const char* kEndTitle = "묶어내기";
  static constexpr const char* kProgressTitleFormat = "묶어 내보내기:%s";

  CJoinJob(std::vector<CSourceClip*> clips, std::string outputPath, CJobProgress::PublishCallback publish = {},
           const AviCodecSet& codecs = InstalledAviCodecs());
  ~CJoinJob() override;

  // On the UI thread: checks the output and the clips, plans the output and
  // opens the writer. False with the reason (ErrorText) otherwise.
  bool Prepare();
  const JoinPlan& Plan() const { return m_plan; }

 private:
  JobResult Run(std::stop_token stop) override;
  // One clip's chunks; the reason of a failure, or empty.
  std::string JoinClip(size_t index, CJobOutput& output, const DibPicture& frame, const std::stop_token& stop);
  // The transition after clip index; the reason of a failure, or empty.
  std::string JoinTransition(size_t index, CJobOutput& output, const DibPicture& frame, const std::stop_token& stop);

  std::vector<CSourceClip*> m_clips;
  std::vector<JoinClipFacts> m_facts;
  JoinPlan m_plan;
  std::vector<uint8_t> m_previous;
};
