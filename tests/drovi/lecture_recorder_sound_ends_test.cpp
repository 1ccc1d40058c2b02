// The lecture engine's movie through the installed AC-3 encoder: the
// microphone's first sample is heard at the file's start (within the codec's
// 256-frame overlap), its last one is in the file, and ffmpeg decodes the
// whole sound without a complaint (the last AC-3 frame is whole).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media/avi_codecs.h"
#include "media/pcm_block.h"
#include "tests/media/avi_examiner_fixtures.h"
#include "tests/support/audio_signal.h"
#include "tests/support/lecture_recorder_fakes.h"
#include "tests/support/media_fixtures.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/sound_edges.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tone_analysis.h"

TEST(LectureRecorderSoundEndsThreads, TheMovieHearsTheFirstAndLastMicrophoneSamples) {
  constexpr int kBlocks = 6;
  constexpr double kToneHz = 1000.0;
  LectureRig rig(0, InstalledAviCodecs());
  rig.engine->SetFrameSource(nullptr);  // sound only: each block is written as it comes
  ASSERT_TRUE(rig.engine->OpenOutput());
  ASSERT_TRUE(rig.engine->Start());
  const std::vector<std::uint8_t> pcm = SamplesToBytes(ClickThenTone(kBlocks * kPcmBlockFrames, kToneHz));
  for (int n = 0; n < kBlocks; ++n) rig.engine->OnMicBlock(0, pcm.data() + n * kPcmBlockBytes, kPcmBlockBytes);
  {
    CMessageBoxRecorder boxes;
    rig.engine->Stop();
  }

  CTempDir folder;
  const std::string path = folder.File("lecture.avi");
  WriteFileBytes(path, rig.file->bytes);
  int exitCode = -1;
  // The sound stream (the picture stream of this recording has no frames).
  EXPECT_EQ(AllDecodeComplaints(path, &exitCode, "-map 0:a"), std::vector<std::string>{});
  EXPECT_EQ(exitCode, 0);
  const std::vector<std::int16_t> sound = DecodeSoundWithFfmpeg(path);
  const std::size_t frames = static_cast<std::size_t>(kBlocks) * kPcmBlockFrames;
  ASSERT_GE(sound.size() / 2, frames);
  EXPECT_LE(FirstFrameAtLeast(sound, 8000), 256u);
  EXPECT_GT(ToneAmplitude(sound, 0, kToneHz, frames - 480, 480), 10000.0);
  EXPECT_GT(ToneAmplitude(sound, 1, kToneHz, frames - 96, 96), 8000.0);
}
