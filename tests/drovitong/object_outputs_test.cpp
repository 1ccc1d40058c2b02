// What the objects give, kept as files to look at: frame 50 of a real movie
// of the suite, frame 2 of a picture block and a JPEG as PNGs, and the sound
// of the movie and of an audio object made from an MP3 as WAVs, which
// ffprobe reads as 48000 Hz stereo of the right length. The files go to
// screenshots/ beside the test program.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cstdio>
#include <string>
#include <vector>

#include "drovitong/timeline/audio_object.h"
#include "drovitong/timeline/block_object.h"
#include "drovitong/timeline/picture_object.h"
#include "drovitong/timeline/qvo_maker.h"
#include "drovitong/timeline/video_object.h"
#include "media/dib_image.h"
#include "media/pcm_block.h"
#include "tests/drovitong/tong_test_fixtures.h"
#include "tests/media/avi_examiner_fixtures.h"
#include "tests/support/event_loop.h"
#include "tests/support/media_fixture_test.h"
#include "tests/support/process.h"
#include "tests/support/screenshot_run.h"
#include "tests/support/test_pictures.h"
#include "tests/support/user_message_recorder.h"

namespace {

// A 16-bit 48000 Hz stereo WAV of the object's blocks; the block count.
int WriteObjectSound(CTimelineObject& object, const std::string& path) {
  // Pulls blocks until NextSoundBlock returns false, appending kPcmBlockBytes of samples for each.
  std::string pcm;
  std::vector<std::int16_t> block(kPcmBlockSamples);
  while (object.NextSoundBlock(block.data())) pcm.append(reinterpret_cast<const char*>(block.data()), kPcmBlockBytes);
  // Size fields start as zeros and are filled in once the length of the sound is known.
  std::string wave = "RIFF" + std::string(4, '\0') + "WAVEfmt " + std::string(4, '\0');
  PutStringU32(wave, 16, 16);
  std::string format(16, '\0');
  format[0] = 1;  // PCM
  format[2] = 2;  // channels
  PutStringU32(format, 4, kPcmSampleRate);
  PutStringU32(format, 8, kPcmBytesPerSecond);
  format[12] = 4;   // block align
  format[14] = 16;  // bits
  wave += format + "data" + std::string(4, '\0') + pcm;
  // The RIFF size counts everything after its first 8 bytes; the data size at offset 40 is the
  // sound's length behind the 44-byte header.
  PutStringU32(wave, 4, static_cast<std::uint32_t>(wave.size() - 8));
  PutStringU32(wave, 40, static_cast<std::uint32_t>(pcm.size()));
  WriteFileBytes(path, wave);
  // Counts the whole blocks written; the movie's 12 blocks read as 3.0 seconds, a quarter second
  // each.
  return static_cast<int>(pcm.size() / kPcmBlockBytes);
}

struct ProbedSound {
  int rate = 0;
  int channels = 0;
  double seconds = 0;
};

// Runs ffprobe on the first audio stream and scans its three key=value lines.
ProbedSound Probe(const std::string& path) {
  const CommandResult run = RunCommand("ffprobe -v error -select_streams a:0 -show_entries "
                                       "stream=sample_rate,channels:format=duration -of default=nw=1 " +
                                       ShellQuote(path));
  ProbedSound probed;
  std::sscanf(run.output.c_str() + run.output.find("sample_rate="), "sample_rate=%d", &probed.rate);
  std::sscanf(run.output.c_str() + run.output.find("channels="), "channels=%d", &probed.channels);
  std::sscanf(run.output.c_str() + run.output.find("duration="), "duration=%lf", &probed.seconds);
  return probed;
}

bool SavePicture(const CPictureLease& lease, const std::string& name) {
  // An empty lease gives false without saving anything.
  return lease && FrameFormImage(lease.Pixels(), lease.Width(), lease.Height()).save(QString::fromStdString(ScreenshotPath(name)));
}

class ObjectOutputsTest : public CMediaFixtureTest {};

TEST_F(ObjectOutputsTest, FramesOfAMovieABlockAndAJpegAsPictures) {
  const std::string movie = m_dir.File("movie.avi");
  ASSERT_FALSE(WriteRealMovie(movie, 12).empty());  // 75 frames
  CVideoObject video;
  ASSERT_TRUE(video.Open(movie));
  CActionNode node;
  node.movieFrame = 50;
  {
    // The lease lives only inside this block, so it ends before the saved file is read back.
    const CPictureLease frame = video.PictureFor(node);
    ASSERT_TRUE(SavePicture(frame, "movie_frame50.png"));
    // An SNR above 25 against frame 50 of the generated moving picture shows the right frame came
    // out, allowing for compression.
    EXPECT_GT(PictureSnr(MovingTestPicture(160, 120, 50),
                         std::vector<std::uint8_t>(frame.Pixels().begin(), frame.Pixels().end())),
              25.0);
  }
  // The saved picture stands upright: the red marker is at its top left.
  const QImage saved(QString::fromStdString(ScreenshotPath("movie_frame50.png")));
  EXPECT_GT(qRed(saved.pixel(10, 10)), 180);
  EXPECT_LT(qGreen(saved.pixel(10, 10)), 80);

  // A block of three pictures: blue, green, red (bottom-up BGR, no padding).
  std::string pictures;
  // Picture i has channel i at 0xE0 and the others at 0x20; in BGR order that makes picture 0
  // blue, 1 green and 2 red, and at 161 pixels a row is 483 bytes.
  for (int i = 0; i < 3; ++i)
    for (int p = 0; p < 161 * 121; ++p)
      for (int c = 0; c < 3; ++c) pictures.push_back(static_cast<char>(c == i ? 0xE0 : 0x20));
  WriteFileBytes(m_dir.File("block.pbl"), PblBytes(3, 161, 121, pictures));
  CBlockObject block;
  ASSERT_TRUE(block.Open(m_dir.File("block.pbl")));
  CActionNode second;
  // frameIndex 2 picks the third picture, the red one.
  second.frameIndex = 2;
  ASSERT_TRUE(SavePicture(block.PictureFor(second), "block_frame2.png"));
  const QImage red(QString::fromStdString(ScreenshotPath("block_frame2.png")));
  EXPECT_EQ(red.size(), QSize(161, 121));
  // The bottom-right pixel being red checks both the full size and the channel order.
  EXPECT_EQ(red.pixelColor(160, 120), QColor(0xE0, 0x20, 0x20));

  CDibImage jpeg(200, 100, 24, 0x30);
  ASSERT_EQ(jpeg.SaveFile(m_dir.File("still.jpg")), 1);
  CPictureObject still;
  ASSERT_TRUE(still.Open(m_dir.File("still.jpg")));
  ASSERT_TRUE(SavePicture(still.PictureFor(CActionNode{}), "picture.png"));
  EXPECT_EQ(QImage(QString::fromStdString(ScreenshotPath("picture.png"))).size(), QSize(200, 100));
}

TEST_F(ObjectOutputsTest, TheSoundOfAMovieAndOfAnAudioObjectAsWaves) {
  const std::string movie = m_dir.File("movie.avi");
  ASSERT_FALSE(WriteRealMovie(movie, 12).empty());
  CVideoObject video;
  ASSERT_TRUE(video.Open(movie));
  const std::string movieWave = ScreenshotPath("movie_sound.wav");
  // The movie's 12 blocks should read as 3.0 seconds.
  EXPECT_EQ(WriteObjectSound(video, movieWave), 12);
  const ProbedSound movieSound = Probe(movieWave);
  EXPECT_EQ(movieSound.rate, 48000);
  EXPECT_EQ(movieSound.channels, 2);
  EXPECT_NEAR(movieSound.seconds, 3.0, 0.001);

  const std::string mp3 = Make(MediaFixture::Mp3, Seconds(4.0));
  CUserMessageRecorder receiver;
  CQvoMaker maker;
  // Start is given the receiver; the test waits for its first message, and only then must Result
  // be kFinished.
  ASSERT_TRUE(maker.Start(mp3, m_dir.Path(), &receiver));
  ASSERT_TRUE(ProcessEventsUntil([&] { return !receiver.Messages().empty(); }, 60000));
  ASSERT_EQ(maker.Result(), EQvoResult::kFinished);
  CAudioObject audio;
  ASSERT_TRUE(audio.Open(maker.OutputPath()));
  const std::string qvoWave = ScreenshotPath("qvo_sound.wav");
  const int blocks = WriteObjectSound(audio, qvoWave);
  // 4 seconds at a quarter second a block is 16 blocks, give or take one.
  EXPECT_NEAR(blocks, 16, 1);
  const ProbedSound qvoSound = Probe(qvoWave);
  EXPECT_EQ(qvoSound.rate, 48000);
  EXPECT_EQ(qvoSound.channels, 2);
  // The duration must match the blocks exactly, and also stay within 0.3 seconds of the MP3's
  // length.
  EXPECT_NEAR(qvoSound.seconds, blocks * 0.25, 0.001);
  EXPECT_NEAR(qvoSound.seconds, 4.0, 0.3);
}

}  // namespace
