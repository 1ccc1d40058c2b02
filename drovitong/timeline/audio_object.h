#pragma once
// CAudioObject: an audio object (kind 2), a QVO file: raw 48000 Hz 16-bit
// stereo PCM with no header, read in whole 250 ms blocks of 48000 bytes (a
// trailing partial block is never played). QVO files are made by CQvoMaker
// (qvo_maker.h).
#include <cstddef>
#include <string>

#include "drovitong/timeline/timeline_object.h"

class CAudioObject : public CTimelineObject {
 public:
  static constexpr const char* kOpenErrorFormat = "%s 파일 에러 ";

  CAudioObject();
  ~CAudioObject() override;

  // Opens the QVO for reading: blocks = size ÷ 48000, and the object's
  // length is that many quarter seconds. False with the message when it
  // cannot be opened.
  bool Open(const std::string& path) override;
  bool IsFileOpen() const;
  int BlockCount() const { return m_blockCount; }
  int NextBlockIndex();

  bool NextSoundBlock(std::int16_t* block) override;
  // From the first block again (the export plays an object from its start
  // whatever the preview left).
  void ResetSound() override;
  // Next block = time − start, within 0 … the block count.
  void SeekSound(int time) override;
  void Release() override;
  int ReadRecord(std::FILE* file) override;
  int IconId() const override { return kAudioIcon; }

 protected:
  std::optional<TimelineRowSpan> RowSpan() const override { return TimelineRowSpan{kRowSoundSpan, kRowStepPixels}; }

 private:
  void CloseFile();

  int m_fd = -1;  // under m_soundMutex
  int m_blockCount = 0;
  int m_nextBlock = 0;  // under m_soundMutex
};
