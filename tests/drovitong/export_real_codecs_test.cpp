// A 10 s document (an own movie, a QVO made from an MP3, a JPEG and a PBL)
// exported through the installed XviD and AC-3: ffprobe reads XVID and AC-3
// at 48000 Hz stereo, ffmpeg decodes every packet, the movie passes the
// own-movie check and opens as a movie object, its picture and sound last
// alike within one frame period, and each object's tone sounds where the
// object lies on the timeline.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "drovitong/document/tong_project.h"
#include "drovitong/export/export_job.h"
#include "drovitong/export/export_timing.h"
#include "drovitong/timeline/audio_object.h"
#include "drovitong/timeline/block_object.h"
#include "drovitong/timeline/picture_object.h"
#include "drovitong/timeline/qvo_maker.h"
#include "drovitong/timeline/video_object.h"
#include "media/avi_examiner.h"
#include "media/dib_image.h"
#include "tests/media/avi_examiner_fixtures.h"
#include "tests/support/event_loop.h"
#include "tests/support/media_fixture_test.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/process.h"
#include "tests/support/tone_analysis.h"
#include "tests/drovitong/tong_test_fixtures.h"

namespace {

class ExportRealCodecsThreads : public CMediaFixtureTest {
 protected:
  // A QVO of a 1000 Hz MP3 made by the audio-object maker.
  std::string MakeQvo(double seconds) {
    MediaFixtureOptions options = Seconds(seconds);
    options.sineHz = kQvoHz;
    const std::string mp3 = Make(MediaFixture::Mp3, options);
    CQvoMaker maker;
    if (!maker.Start(mp3, m_dir.Path(), nullptr)) return {};
    if (!ProcessEventsUntil([&] { return maker.Result() != EQvoResult::kRunning; }, 60000)) return {};
    maker.Stop();
    return maker.Result() == EQvoResult::kFinished ? maker.OutputPath() : std::string{};
  }

  static constexpr double kQvoHz = 1000;
  static constexpr double kMovieLeftHz = 440;   // WriteRealMovie's tones
  static constexpr double kMovieRightHz = 660;
};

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
  // From slot 1: the QVO's 3 s of sound and a 2 s block of two pictures.
  const std::string qvo = MakeQvo(3);
  ASSERT_FALSE(qvo.empty());
  auto qvoObject = std::make_unique<CAudioObject>();
  ASSERT_TRUE(qvoObject->Open(qvo));
  ASSERT_NE(project.AddAudio(std::move(qvoObject), 12), nullptr);
  std::string pictures;
  for (char shade : {'\x30', '\xC0'}) pictures += std::string(40 * 30 * 3, shade);
  WriteFileBytes(m_dir.File("block.pbl"), PblBytes(2, 40, 30, pictures));
  auto block = std::make_unique<CBlockObject>();
  ASSERT_TRUE(block->Open(m_dir.File("block.pbl")));
  ASSERT_NE(project.AddBlock(std::move(block), 2, 1), nullptr);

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
  EXPECT_EQ(AllDecodeComplaints(output, &exitCode), std::vector<std::string>{});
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
  const std::vector<std::int16_t> decoded = DecodeSoundWithFfmpeg(output);
  const double soundSeconds = static_cast<double>(decoded.size()) / 2 / 48000;
  // The 40 blocks' sound, and the rest of its last AC-3 frame (silence).
  EXPECT_GE(soundSeconds, 10.0);
  EXPECT_LT(soundSeconds, 10.0 + 1536.0 / 48000);
  EXPECT_NEAR(pictureSeconds, 10.0, 0.04) << "picture " << pictureSeconds << " s, sound " << soundSeconds;

  // Half-second windows (whole cycles of every tone): the QVO's tone in both
  // channels over 0–3 s, silence before the movie starts at 5 s, then the
  // movie's 440 Hz left and 660 Hz right to 9 s.
  struct Window {
    double from;
    bool qvo, left, right;  // whether each tone sounds
  };
  const Window windows[] = {{0.5, true, false, false}, {2.0, true, false, false}, {3.75, false, false, false}, {5.5, false, true, true}, {8.0, false, true, true}};
  for (const Window& w : windows) {
    const auto from = static_cast<std::size_t>(w.from * 48000);
    const std::size_t count = 24000;
    const auto sounds = [&](double hz, int channel, bool wanted) {
      const double level = ToneAmplitude(decoded, channel, hz, from, count);
      if (wanted) {
        EXPECT_GT(level, 500) << hz << " Hz, channel " << channel << ", at " << w.from << " s";
      } else {
        EXPECT_LT(level, 100) << hz << " Hz, channel " << channel << ", at " << w.from << " s";
      }
    };
    sounds(kQvoHz, 0, w.qvo);
    sounds(kQvoHz, 1, w.qvo);
    sounds(kMovieLeftHz, 0, w.left);
    sounds(kMovieRightHz, 1, w.right);
  }
}

}  // namespace
