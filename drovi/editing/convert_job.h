#pragma once
// The conversion: one clip written anew with a new frame size and / or only
// a section of it. Frames are decoded, fitted to the new size (scaled, or
// centred and cropped) and recoded. A cut starts reading at the last key
// frame before the section, so the first frame written is the section's
// first, encoded as a key frame.
//
// The sound kept (every block of the clip, or the stretch under a cut's
// frames) is decoded and encoded anew into one AC-3 stream that starts on a
// whole frame, its blocks spread evenly among the frames. A chunk the clip's
// file loses while it is read fails the job, which keeps no output.
#include <memory>
#include <string>

#include "drovi/editing/convert_plan.h"
#include "drovi/editing/editing_job.h"

struct DibPicture;
class CEncodedSoundTrack;

class CConvertJob : public CEditingJob {
 public:
  static constexpr const char* kBadSizeText = "영상 크기가 올바르지 않습니다.";
  static constexpr const char* kSectionOutsideText = "자를 구간이 영화 안에 있지 않습니다.";
  static constexpr const char* kWriteFailedText = "변환한 영화를 쓰지 못했습니다.";
  static constexpr const char* kEndText = "영상변환이 끝났습니다.";
  static constexpr const char* kEndTitle = "영상변환";
  static constexpr const char* kProgressTitleFormat = "영상변환:%s";

  CConvertJob(CSourceClip& clip, ConvertOptions options, CJobProgress::PublishCallback publish = {},
              const AviCodecSet& codecs = InstalledAviCodecs());
  ~CConvertJob() override;

  // On the UI thread: checks the output, the clip and the size, finds where
  // a cut starts and opens the writer with the clip's own timing. False with
  // the reason (ErrorText) otherwise.
  bool Prepare();
  const ConvertOptions& Options() const { return m_options; }
  // The frames and sound blocks written (the clip's counts, or the part of
  // them a cut keeps).
  const CutSection& Section() const { return m_section; }
  // The index entry reading starts at (0 without a cut).
  int StartEntry() const { return m_startEntry; }
  // The clip's sound written.
  const SoundSpan& Sound() const { return m_sound; }

 private:
  JobResult Run(std::stop_token stop) override;
  void FitFrame(const DibPicture& frame) const;

  CSourceClip& m_clip;
  const ConvertOptions m_options;
  CutSection m_section;
  int m_startEntry = 0;
  SoundSpan m_sound;
};
