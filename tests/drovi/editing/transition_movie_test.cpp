// Every transition between two real 320 x 240 pictures written through the
// installed XviD and AC-3 encoders into one movie: ffprobe finds picture and
// sound of the same length, and a strip of a few frames of each transition is
// saved as transition_strip.png in the working folder for a person to look at.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "drovi/editing/avi_transition_sink.h"
#include "drovi/editing/dib_picture.h"
#include "drovi/editing/transition_names.h"
#include "drovi/editing/transition_writer.h"
#include "media/avi_writer.h"
#include "platform/fonts.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
// 40000 microseconds a frame is 25 frames a second.
constexpr uint32_t kPeriod = 40000;
constexpr int kThumbWidth = 160;
constexpr int kThumbHeight = 120;
// Each strip row holds a label column 170 pixels wide, then one 160 x 120 thumbnail, half the
// picture size, for each kept frame.
constexpr int kLabelWidth = 170;

// One frame of a lavfi source as a 24-bit bottom-up picture.
std::vector<uint8_t> LavfiPicture(const std::string& folder, const std::string& source) {
  // Both pictures are written to the same raw file, each read back straight after its ffmpeg run.
  // vflip and bgr24 give the bottom-up BGR row order of a 24-bit DIB.
  const std::string path = folder + "picture.raw";
  const CommandResult run = RunCommand("ffmpeg -nostdin -v error -y -f lavfi -i " + ShellQuote(source) +
                                       " -frames:v 1 -vf vflip -pix_fmt bgr24 -f rawvideo " + ShellQuote(path),
                                       true);
  // EXPECT lets the test go on after a failed run. The size assertions in the test then stop it,
  // because the bytes read back will not match.
  EXPECT_EQ(run.exitCode, 0) << run.output;
  const std::string bytes = ReadFileBytes(path);
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

QImage ToImage(const uint8_t* frame) {
  // The frame is wrapped using the DIB stride so padded rows line up. mirrored() flips it back to
  // top-down and returns a new image, so the thumbnail no longer points at the frame bytes.
  return QImage(frame, kWidth, kHeight, static_cast<qsizetype>(DibStride(kWidth, 24)), QImage::Format_BGR888)
      .mirrored()
      .scaled(kThumbWidth, kThumbHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Passes everything on to the movie and keeps a few frames for the strip.
class CStripSink : public ITransitionSink {
 public:
  CStripSink(ITransitionSink& movie, std::set<int> kept) : m_movie(movie), m_kept(std::move(kept)) {}
  bool WriteVideoFrame(const uint8_t* frame, uint32_t size) override {
    // The frame index is counted before the frame is passed on. With kept {0, 6, 12, 18, 24}, five
    // of each transition's 25 frames become thumbnails.
    if (m_kept.count(m_frames++) != 0) m_thumbs.push_back(ToImage(frame));
    return m_movie.WriteVideoFrame(frame, size);
  }
  bool WriteSilence() override {
    ++m_blocks;
    return m_movie.WriteSilence();
  }
  int Frames() const { return m_frames; }
  int Blocks() const { return m_blocks; }
  const std::vector<QImage>& Thumbs() const { return m_thumbs; }

 private:
  ITransitionSink& m_movie;
  std::set<int> m_kept;
  int m_frames = 0;
  int m_blocks = 0;
  std::vector<QImage> m_thumbs;
};

// Where ffprobe finds a stream ("v" or "a") ending: the latest packet time
// plus its duration.
double StreamEnd(const std::string& path, const std::string& stream) {
  // Each output line is "pts_time,duration_time". The end is the largest sum of the two:
  // "1.00,0.04" gives 1.04.
  const CommandResult run = RunCommand("ffprobe -v error -select_streams " + stream +
                                       " -show_entries packet=pts_time,duration_time -of csv=p=0 " +
                                       ShellQuote(path));
  std::istringstream lines(run.output);
  // end starts at -1, so a stream with no packets fails the EXPECT_GT below.
  double end = -1;
  for (std::string line; std::getline(lines, line);) {
    const size_t comma = line.find(',');
    if (comma == std::string::npos) continue;
    // atof on the whole line stops at the comma and reads the time; the second call reads the
    // duration after it.
    end = std::max(end, std::atof(line.c_str()) + std::atof(line.c_str() + comma + 1));
  }
  EXPECT_GT(end, 0) << "no " << stream << " packets in:\n" << run.output;
  return end;
}

}  // namespace

TEST(TransitionMovie, EveryTransitionThroughXvidAndAc3) {
  CTempDir folder;
  const std::vector<uint8_t> previous = LavfiPicture(folder.Path(), "testsrc2=size=320x240");
  const std::vector<uint8_t> next = LavfiPicture(folder.Path(), "mandelbrot=size=320x240:start_scale=1.2");
  ASSERT_EQ(previous.size(), DibPictureBytes(kWidth, kHeight));
  ASSERT_EQ(next.size(), DibPictureBytes(kWidth, kHeight));

  const std::string path = folder.File("transitions.avi");
  CAviWriter writer(Rgb24Format(kWidth, kHeight), kPeriod, 25000);
  ASSERT_TRUE(writer.OpenFile(path)) << writer.ErrorText();
  CAviTransitionSink movie(writer);
  const std::set<int> kept = {0, 6, 12, 18, 24};
  // The strip is 170 + 5 x 160 = 970 pixels wide and has room for 18 rows of 120 pixels, one for
  // each transition the frame counts below expect.
  QImage strip(kLabelWidth + kThumbWidth * static_cast<int>(kept.size()), kThumbHeight * 18, QImage::Format_RGB888);
  strip.fill(Qt::black);
  QPainter painter(&strip);
  QFont font(QString::fromUtf8(KoreanFontFamily()));
  font.setPixelSize(14);
  painter.setFont(font);
  painter.setPen(Qt::white);
  int transitions = 0;
  // Id 0 writes nothing, so the loop starts at 1.
  for (uint32_t id = 1; id <= kLastTransition; ++id) {
    SCOPED_TRACE(id);
    // A new strip sink for each transition restarts the frame index, so the kept indices refer to
    // frames within that transition.
    CStripSink sink(movie, kept);
    TransitionRequest request;
    request.id = id;
    request.width = kWidth;
    request.height = kHeight;
    request.microSecPerFrame = kPeriod;
    request.previous = previous;
    request.next = next;
    ASSERT_TRUE(WriteTransition(request, sink)) << writer.ErrorText();
    // One second at 25 frames a second is 25 frames, and its sound is 4 silent blocks.
    EXPECT_EQ(sink.Frames(), 25);
    EXPECT_EQ(sink.Blocks(), 4);
    const int row = static_cast<int>(id - 1) * kThumbHeight;
    painter.drawText(QRect(6, row, kLabelWidth - 12, kThumbHeight), Qt::AlignVCenter | Qt::AlignLeft,
                     QString::number(id) + "  " + QString::fromUtf8(TransitionDisplayName(id)));
    for (size_t i = 0; i < sink.Thumbs().size(); ++i) {
      painter.drawImage(kLabelWidth + static_cast<int>(i) * kThumbWidth, row, sink.Thumbs()[i]);
    }
    ++transitions;
  }
  painter.end();
  // The index is written before the file is closed.
  ASSERT_TRUE(writer.WriteIndex());
  ASSERT_TRUE(writer.Close()) << writer.ErrorText();
  EXPECT_EQ(writer.VideoFrames(), 18u * 25);
  EXPECT_EQ(writer.AudioChunks(), 18u * 4);
  EXPECT_TRUE(strip.save("transition_strip.png"));

  const double video = StreamEnd(path, "v");
  const double sound = StreamEnd(path, "a");
  // 18 transitions of 4 blocks each, at a quarter second a block, give 18 seconds of sound.
  EXPECT_NEAR(sound, 18.0, 0.05);
  // The picture may drift from the sound by up to one frame per transition: 18 x 0.04 = 0.72 s.
  EXPECT_LE(std::fabs(video - sound), transitions * kPeriod * 1e-6) << "video " << video << " s, sound " << sound;
}
