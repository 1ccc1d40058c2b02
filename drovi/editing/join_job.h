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
// pace. Between two clips the transition leads from the last output frame to
// the next clip's first frame.
//
// The sound is one AC-3 stream from start to end: every clip's sound (each
// of its blocks, the last one too), the silence of the transitions and of
// clips without sound are laid end to end and encoded anew in runs on worker
// threads while the pictures are copied, so no AC-3 frame is cut at a seam.
//
// A clip that loses a chunk while the join reads it (a read error, or a
// file cut short since the job was planned) fails the job with the reason
// and keeps no output; a chunk damaged inside its file is stood in for.
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "drovi/editing/editing_job.h"
#include "drovi/editing/join_plan.h"
#include "drovi/editing/transition_writer.h"

class CEncodedSoundTrack;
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
  // The transition after clip index, without its pictures (id 0: none).
  TransitionRequest TransitionAfter(size_t index) const;
  // The output's sound line: the clips' sounds and the silences between.
  void PlanSound();
  // One clip's chunks; the reason of a failure, or empty.
  std::string JoinClip(size_t index, CJobOutput& output, const DibPicture& frame, const std::stop_token& stop);
  // The sound track's reason when it failed, else the write failure's.
  std::string SoundOrWriteFailure() const;
  // The transition after clip index; the reason of a failure, or empty.
  std::string JoinTransition(size_t index, CJobOutput& output, const DibPicture& frame, const std::stop_token& stop);

  std::vector<CSourceClip*> m_clips;
  std::vector<JoinClipFacts> m_facts;
  JoinPlan m_plan;
  std::vector<uint8_t> m_previous;
  // The transitions (id, seconds) as they were when the job started.
  std::vector<std::pair<uint32_t, uint32_t>> m_transitions;
  std::unique_ptr<CEncodedSoundTrack> m_sound;
};
