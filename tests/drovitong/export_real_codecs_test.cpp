// A 10 s document exported through the installed XviD and AC-3: ffprobe
// reads XVID and AC-3 at 48000 Hz stereo, ffmpeg decodes every packet, the
// movie passes the own-movie check and opens as a movie object, and its
// picture and sound last alike within one frame period.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "drovitong/document/tong_project.h"
#include "drovitong/export/export_job.h"
#include "drovitong/export/export_timing.h"
#include "drovitong/timeline/picture_object.h"
#include "drovitong/timeline/video_object.h"
#include "media/avi_examiner.h"
#include "media/dib_image.h"
#include "tests/media/avi_examiner_fixtures.h"
#include "tests/support/event_loop.h"
#include "tests/support/media_fixture_test.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/process.h"

namespace {

class ExportRealCodecsThreads : public CMediaFixtureTest {};

std::string Probe(const std::string& path, const std::string& stream, const std::string& entries) {
  return RunCommand("ffprobe -v error -select_streams " + stream + " -show_entries " + entries +
                    " -of default=nw=1 " + ShellQuote(path))
      .output;
}

TEST_F(ExportRealCodecsThreads, TenSecondsPlayWithPictureAndSoundInStep) {
  CMessageBoxRecorder boxes;
  const std::string movie = m_dir.File("movie.avi");
  ASSERT_FALSE(WriteRealMovie(movie, 16).empty());  // 4 s with a tone
  CDibImage jpeg(80, 60, 24, 0x50);
  ASSERT_EQ(jpeg.SaveFile(m_dir.File("still.jpg")), 1);

  CTongProject project;
  TongProjectSettings settings;
  settings.length = 40;  // 10 s
  settings.width = 160;
  settings.height = 120;
  project.SetUp(settings);
  auto video = std::make_unique<CVideoObject>();
  ASSERT_TRUE(video->Open(movie));
  ASSERT_NE(project.AddMovie(std::move(video), 20), nullptr);
  auto still = std::make_unique<CPictureObject>();
  still->SetSourcePath(m_dir.File("still.jpg"));
  ASSERT_TRUE(still->Open(m_dir.File("still.jpg")));
  ASSERT_NE(project.AddPicture(std::move(still)), nullptr);

  const std::string output = m_dir.File("export.avi");
  CExportJob job(project);
  ASSERT_TRUE(job.Start(output, kDefaultAudioSync));
  ASSERT_TRUE(ProcessEventsUntil([&] { return !job.IsRunning() && !boxes.Boxes().empty(); }, 300000));
  ASSERT_TRUE(job.Succeeded()) << job.FinishText();
  EXPECT_EQ(boxes.Boxes().back().text, CExportJob::kFinishedText);

  EXPECT_NE(Probe(output, "v:0", "stream=codec_tag_string").find("XVID"), std::string::npos);
  const std::string sound = Probe(output, "a:0", "stream=codec_name,sample_rate,channels");
  EXPECT_NE(sound.find("codec_name=ac3"), std::string::npos) << sound;
  EXPECT_NE(sound.find("sample_rate=48000"), std::string::npos) << sound;
  EXPECT_NE(sound.find("channels=2"), std::string::npos) << sound;
  int exitCode = -1;
  EXPECT_TRUE(DecodeComplaints(output, &exitCode).empty());
  EXPECT_EQ(exitCode, 0);

  auto source = CAviFileSource::Open(output);
  ASSERT_NE(source, nullptr);
  EXPECT_TRUE(CAviInspector::IsOwnMovieHeader(*source));
  CVideoObject reopened;
  EXPECT_TRUE(reopened.Open(output));

  // The picture lasts until its last packet ends; the sound as long as its samples.
  double lastPts = 0;
  double lastDuration = 0;
  const std::string packets = Probe(output, "v:0", "packet=pts_time,duration_time");
  for (std::size_t at = packets.find("pts_time="); at != std::string::npos; at = packets.find("pts_time=", at + 1)) {
    std::sscanf(packets.c_str() + at, "pts_time=%lf", &lastPts);
    const std::size_t duration = packets.find("duration_time=", at);
    if (duration != std::string::npos) std::sscanf(packets.c_str() + duration, "duration_time=%lf", &lastDuration);
  }
  const double pictureSeconds = lastPts + lastDuration;
  const double soundSeconds = static_cast<double>(DecodeSoundWithFfmpeg(output).size()) / 2 / 48000;
  EXPECT_NEAR(soundSeconds, 10.0, 0.05);
  EXPECT_NEAR(pictureSeconds, soundSeconds, 0.04) << "picture " << pictureSeconds << " s, sound " << soundSeconds;
}

}  // namespace
