// The movie object's pictures: which chunks reach the decoder for a frame
// (from the key frame at or before it, or on from the last one decoded),
// the frame form without row padding, placeholders and damaged chunks, and
// the movies it refuses or keeps without a decoder.
#include "drovitong/timeline/video_object.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "tests/drovitong/tong_test_fixtures.h"
#include "tests/media/avi_examiner_fixtures.h"
#include "tests/support/media_fixture_test.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/test_pictures.h"

namespace {

// Inclusive at both ends, so Range(0, 9) holds ten frames; it gives the order in which chunks are
// expected to reach the decoder.
std::vector<int> Range(int first, int last) {
  std::vector<int> frames(static_cast<std::size_t>(last - first + 1));
  std::iota(frames.begin(), frames.end(), first);
  return frames;
}

// A placement asking for one movie frame; the picture tests keep the default volume.
CActionNode Frame(int frame, int volume = 16) {
  CActionNode node;
  node.movieFrame = frame;
  node.volume = volume;
  return node;
}

// The tag of the picture the lease shows: the frame whose stand-in picture
// it is, or −1 when it is none.
int PictureTag(const CPictureLease& lease) {
  // An empty lease reads as -1, so results compare directly with frame numbers.
  if (!lease) return -1;
  // Samples every 7th row, 5th column and each channel against each candidate frame; below 256, 7
  // × frame is distinct modulo 256 at pixel (0, 0), so two frames never share a tag.
  for (int frame = 0; frame < 256; ++frame) {
    bool all = true;
    // Lease rows carry no padding, so a row is Width × 3 bytes.
    for (int y = 0; y < lease.Height() && all; y += 7)
      for (int x = 0; x < lease.Width() && all; x += 5)
        for (int c = 0; c < 3 && all; ++c)
          all = lease.Pixels()[(static_cast<std::size_t>(y) * lease.Width() + x) * 3 + c] == TaggedPixel(frame, x, y, c);
    if (all) return frame;
  }
  return -1;
}

// Movies are written into the fixture's directory and opened with the recording decoder; m_boxes
// catches any message box shown during a test.
class VideoObjectPicturesTest : public CMediaFixtureTest {
 protected:
  std::string Movie(const TaggedMovie& movie, const std::string& name = "movie.avi") {
    const std::string path = m_dir.File(name);
    // The helper returns a path, so a failed write is reported here and shows again as a failed
    // Open.
    EXPECT_TRUE(WriteTaggedMovie(path, movie));
    return path;
  }
  // Objects made here share one log, so Take is used to empty it between checks.
  std::unique_ptr<CVideoObject> Object() { return std::make_unique<CVideoObject>(RecordingDecoderMaker(m_log)); }

  std::shared_ptr<DecodeLog> m_log = std::make_shared<DecodeLog>();
  CMessageBoxRecorder m_boxes;
};

TEST_F(VideoObjectPicturesTest, OpensWithTheIndexAndItsCounts) {
  const std::string path = Movie({KeysEvery(30, 10)});
  auto object = Object();
  ASSERT_TRUE(object->Open(path));
  EXPECT_TRUE(m_boxes.Boxes().empty());
  EXPECT_TRUE(object->IsMovieOpen());
  EXPECT_EQ(object->SourcePath(), path);
  EXPECT_EQ(object->Kind(), kTimelineMovie);
  EXPECT_EQ(object->FrameCount(), 30);
  // 30 frames in blocks of 6 give 5 sound chunks, one ahead of each block; Length equals that
  // count.
  EXPECT_EQ(object->SoundEntryCount(), 5);
  EXPECT_EQ(object->Length(), 5);
  // With sound, the rate is counted from the pictures against the chunks at 0.2499 s each: 30 /
  // 1.2495 ≈ 24.01, not the header's 25.
  EXPECT_DOUBLE_EQ(object->FramesPerSecond(), 30 / (5 * 0.2499));
  EXPECT_EQ(object->Width(), 64);
  EXPECT_EQ(object->Height(), 48);
  // 64 × 3 is already a multiple of four, so the image size has no padding.
  EXPECT_EQ(object->PictureHeader().sizeImage, 64u * 48 * 3);
  EXPECT_EQ(m_log->opened, 1);
  EXPECT_TRUE(m_log->Take().empty()) << "opening decodes nothing";
  // FrameKey and FrameOfKey undo each other over the frames; key 1 matches no frame and gives -1.
  for (const int frame : {0, 7, 29}) EXPECT_EQ(object->FrameOfKey(object->FrameKey(frame)), frame);
  EXPECT_EQ(object->FrameOfKey(1), -1);
}

TEST_F(VideoObjectPicturesTest, DecodesFromTheKeyFrameAtOrBeforeTheFrame) {
  struct Case {
    int frame;
    std::vector<int> decoded;
    int cursorAfter;
  };
  // Traced for frame 9: key frames fall at 0, 10 and 20, so 0 … 9 are decoded and the cursor rests
  // on 10; after 29, the last frame, nothing follows and the cursor is -1.
  const Case cases[] = {
      {0, {0}, 1}, {9, Range(0, 9), 10}, {10, {10}, 11}, {23, Range(20, 23), 24}, {29, Range(20, 29), -1},
  };
  const std::string path = Movie({KeysEvery(30, 10)});
  auto object = Object();
  ASSERT_TRUE(object->Open(path));
  // The cases share one object, yet each direct request starts again from its key frame: 23
  // decodes from 20 although the cursor was at 11.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    EXPECT_EQ(PictureTag(object->PictureFor(Frame(c.frame))), c.frame);
    EXPECT_EQ(m_log->Take(), c.decoded);
    EXPECT_EQ(object->DecodeCursor(), c.cursorAfter);
  }
}

TEST_F(VideoObjectPicturesTest, FramesBeforeALateFirstKeyFrameAreDecodedFromTheFirstFrame) {
  // Keys at 5 and 15 only; frame 2 has no key frame before it, so decoding starts at frame 0,
  // while frame 7 starts at the key at 5.
  const std::string path = Movie({KeysEvery(20, 10, 5)});
  auto object = Object();
  ASSERT_TRUE(object->Open(path));
  EXPECT_EQ(PictureTag(object->PictureFor(Frame(2))), 2);
  EXPECT_EQ(m_log->Take(), Range(0, 2));
  EXPECT_EQ(PictureTag(object->PictureFor(Frame(7))), 7);
  EXPECT_EQ(m_log->Take(), Range(5, 7));
  // A movie without any key frame opens and decodes from its first frame.
  const std::string keyless = Movie({std::vector<bool>(12, false)}, "keyless.avi");
  auto other = Object();
  ASSERT_TRUE(other->Open(keyless));
  EXPECT_EQ(PictureTag(other->PictureFor(Frame(3))), 3);
  EXPECT_EQ(m_log->Take(), Range(0, 3));
}

TEST_F(VideoObjectPicturesTest, SequentialDecodeGoesOnRepeatsAndNeverGoesBack) {
  const std::string path = Movie({KeysEvery(30, 10)});
  auto object = Object();
  ASSERT_TRUE(object->Open(path));
  struct Step {
    int frame;
    std::vector<int> decoded;
    int shown;
  };
  const Step steps[] = {
      {3, Range(0, 3), 3},     // the first picture of a preview: from its key frame
      {5, {4, 5}, 5},          // on from the cursor
      {5, {}, 5},              // the same frame again: repeated
      {2, {}, 5},              // before the cursor: the last picture repeated
      {29, Range(6, 29), 29},  // on to the last frame, past key frames
      {29, {}, 29},            // no frame after the last: repeated
  };
  // Readies the sequential road for a preview; the steps below show its first picture still comes
  // from the key frame (0 for frame 3).
  object->SetFirstFrame();
  for (const Step& step : steps) {
    SCOPED_TRACE(step.frame);
    EXPECT_EQ(PictureTag(object->PictureFor(Frame(step.frame), EPictureRoad::kSequential)), step.shown);
    EXPECT_EQ(m_log->Take(), step.decoded);
  }
  // The next preview starts from a key frame again.
  object->SetFirstFrame();
  EXPECT_EQ(PictureTag(object->PictureFor(Frame(12), EPictureRoad::kSequential)), 12);
  EXPECT_EQ(m_log->Take(), Range(10, 12));
}

TEST_F(VideoObjectPicturesTest, AFrameTheMovieLacksKeepsTheLastPicture) {
  auto object = Object();
  ASSERT_TRUE(object->Open(Movie({KeysEvery(12, 10)})));
  EXPECT_EQ(PictureTag(object->PictureFor(Frame(5))), 5);
  m_log->Take();
  // -1 lies before the first frame, and 12 and 1000 lie past the last; on both roads frame 5's
  // picture stays and nothing is decoded.
  for (const int frame : {-1, 12, 1000}) {
    EXPECT_EQ(PictureTag(object->PictureFor(Frame(frame))), 5) << frame;
    EXPECT_EQ(PictureTag(object->PictureFor(Frame(frame), EPictureRoad::kSequential)), 5) << frame;
  }
  EXPECT_TRUE(m_log->Take().empty());
}

TEST_F(VideoObjectPicturesTest, PlaceholdersAndDamagedChunksLeaveThePictureBeforeThem) {
  TaggedMovie movie{KeysEvery(12, 10)};
  // Frames 3 and 4 become 1-byte chunks, shorter than the tag, which the recording decoder refuses
  // without logging.
  movie.placeholders = {3, 4};
  const std::string path = Movie(movie);
  // Frame 7's chunk no longer carries its id: the index and the file disagree.
  auto probe = Object();
  ASSERT_TRUE(probe->Open(path));
  // The key is taken as an offset from the "movi" tag, so adding it to where that tag is found
  // points at frame 7's chunk id; overwriting those four bytes makes the index and the file
  // disagree.
  const uint32_t key = probe->FrameKey(7);
  probe.reset();
  std::string bytes = ReadFileBytes(path);
  const std::size_t movieList = bytes.find("movi");
  ASSERT_NE(movieList, std::string::npos);
  bytes.replace(movieList + key, 4, "JUNK");
  WriteFileBytes(path, bytes);

  auto object = Object();
  ASSERT_TRUE(object->Open(path));
  // Frames 3 and 4 are placeholders, so the last picture that decoded, frame 2, stands; only 0 … 2
  // reach the log.
  EXPECT_EQ(PictureTag(object->PictureFor(Frame(4))), 2);
  EXPECT_EQ(m_log->Take(), Range(0, 2));
  EXPECT_EQ(PictureTag(object->PictureFor(Frame(8))), 8);
  // Frame 8 starts again from key frame 0; 3 and 4 are too short to log and 7's chunk no longer
  // matches its id, so none of them appear.
  EXPECT_EQ(m_log->Take(), (std::vector<int>{0, 1, 2, 5, 6, 8}));
  // Frame 7 itself gives the picture before it, frame 6.
  EXPECT_EQ(PictureTag(object->PictureFor(Frame(7))), 6);
}

TEST_F(VideoObjectPicturesTest, PicturesComeInTheFrameFormWithoutRowPadding) {
  TaggedMovie movie{KeysEvery(4, 10)};
  // 161 × 121 is odd, so the movie is written at 160 × 120 and the header patched; 161 × 3 = 483
  // bytes is padded to 484 a row and the pad filled with 0xEE, which must not reach the lease.
  movie.width = 161;
  movie.height = 121;
  auto object = Object();
  ASSERT_TRUE(object->Open(Movie(movie)));
  const CPictureLease lease = object->PictureFor(Frame(2));
  ASSERT_TRUE(lease);
  ASSERT_EQ(lease.Width(), 161);
  ASSERT_EQ(lease.Height(), 121);
  ASSERT_EQ(lease.Pixels().size(), 161u * 121 * 3);
  // Every pixel is checked, so one pad byte left in would shift the later rows and fail.
  for (int y = 0; y < 121; ++y)
    for (int x = 0; x < 161; ++x)
      for (int c = 0; c < 3; ++c)
        ASSERT_EQ(lease.Pixels()[(static_cast<std::size_t>(y) * 161 + x) * 3 + c], TaggedPixel(2, x, y, c))
            << x << "," << y;
}

TEST_F(VideoObjectPicturesTest, RefusesWhatIsNoMovieOfTheSuite) {
  WriteFileBytes(m_dir.File("text.avi"), std::string(4000, 'x'));
  const std::string foreign = Make(MediaFixture::AviXvidAc3);  // XviD and AC-3, written by ffmpeg
  // A foreign movie, a text file named .avi and a missing file each give exactly one message box
  // naming the path.
  for (const std::string& path : {foreign, m_dir.File("text.avi"), m_dir.File("missing.avi")}) {
    SCOPED_TRACE(path);
    CMessageBoxRecorder boxes;
    auto object = Object();
    EXPECT_FALSE(object->Open(path));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, path + " 파일을 로드하는데 에러가 발생 했습니다.");
    EXPECT_FALSE(object->IsMovieOpen());
    EXPECT_FALSE(object->PictureFor(Frame(0)));
    // 24000 samples are 48000 bytes, one sound block.
    std::vector<int16_t> block(24000);
    EXPECT_FALSE(object->NextSoundBlock(block.data()));
  }
}

TEST_F(VideoObjectPicturesTest, WithoutAVideoDecoderTheMovieStaysWithItsSound) {
  const std::string path = Movie({KeysEvery(12, 10)});
  // The maker yields no decoder: Open reports false with one box, yet the index and sound stay
  // usable.
  CVideoObject object(MissingDecoderMaker());
  EXPECT_FALSE(object.Open(path));
  ASSERT_EQ(m_boxes.Boxes().size(), 1u);
  EXPECT_EQ(m_boxes.Boxes()[0].text, "Video 디코딩 에러");
  EXPECT_TRUE(object.IsMovieOpen());
  EXPECT_EQ(object.FrameCount(), 12);
  // 12 frames in blocks of 6 give 2 sound chunks.
  EXPECT_EQ(object.Length(), 2);
  EXPECT_FALSE(object.HasPictures());
  EXPECT_TRUE(object.HasSound());
  EXPECT_FALSE(object.PictureFor(Frame(3)));
  std::vector<int16_t> block(24000);
  EXPECT_TRUE(object.NextSoundBlock(block.data()));
}

TEST_F(VideoObjectPicturesTest, WithoutSoundTheFrameRateComesFromTheHeader) {
  TaggedMovie movie{KeysEvery(10, 5)};
  movie.withSound = false;
  auto object = Object();
  ASSERT_TRUE(object->Open(Movie(movie)));
  // With no chunks there is nothing to count the pictures against, so the header's time per frame
  // sets the rate.
  EXPECT_EQ(object->SoundEntryCount(), 0);
  EXPECT_EQ(object->Length(), 0);
  EXPECT_DOUBLE_EQ(object->FramesPerSecond(), 25.0);  // 40000 µs a frame
  std::vector<int16_t> block(24000);
  EXPECT_FALSE(object->NextSoundBlock(block.data()));
  EXPECT_EQ(PictureTag(object->PictureFor(Frame(7))), 7);
}

TEST_F(VideoObjectPicturesTest, ARealMovieGivesItsFramesEitherWay) {
  const std::string path = m_dir.File("real.avi");
  ASSERT_FALSE(WriteRealMovie(path, 12).empty());  // 75 frames
  // The default object decodes for real, so pictures are judged by signal-to-noise ratio against
  // the test picture rather than by tag.
  CVideoObject object;
  ASSERT_TRUE(object.Open(path));
  EXPECT_EQ(object.FrameCount(), 75);
  EXPECT_EQ(object.Length(), 12);
  const auto picture = [](const CPictureLease& lease) {
    return std::vector<uint8_t>(lease.Pixels().begin(), lease.Pixels().end());
  };
  const std::vector<uint8_t> direct = picture(object.PictureFor(Frame(50)));
  EXPECT_GT(PictureSnr(MovingTestPicture(160, 120, 50), direct), 25.0);
  // The same frame reached by decoding every frame from the first.
  object.SetFirstFrame();
  std::vector<uint8_t> sequential;
  for (int frame = 0; frame <= 50; ++frame) sequential = picture(object.PictureFor(Frame(frame), EPictureRoad::kSequential));
  // Decoding 0 … 50 one at a time must give byte for byte the picture the direct request built
  // from its key frame.
  EXPECT_EQ(sequential, direct);
}

TEST_F(VideoObjectPicturesTest, TheRealDecoderRepeatsThePictureOverARecordersPlaceholders) {
  // XviD frames 0-5, then three 1-byte placeholders (frames 6-8), then frame 9.
  const std::string path = m_dir.File("lecture.avi");
  {
    // Default codecs here, so the pictures are really encoded, unlike the tagged movies.
    CAviWriter writer(Rgb24Format(160, 120), 40000, 25000);
    ASSERT_TRUE(writer.OpenFile(path));
    const std::vector<uint8_t> silence(48000, 0);
    static constexpr std::uint8_t kZero = 0;
    for (int frame = 0; frame < 10; ++frame) {
      if (frame % 6 == 0) {
        // A 48000-byte block of silence before every sixth frame gives the movie sound.
        ASSERT_TRUE(writer.WriteAudioBlock(silence.data(), 48000));
      }
      if (frame >= 6 && frame <= 8) {
        ASSERT_TRUE(writer.WriteCompressedFrame(&kZero, 1, 0));
      } else {
        const std::vector<uint8_t> picture = MovingTestPicture(160, 120, frame);
        ASSERT_TRUE(writer.WriteVideoFrame(picture.data(), static_cast<uint32_t>(picture.size())));
      }
    }
    ASSERT_TRUE(writer.Close());
  }
  CVideoObject object;
  ASSERT_TRUE(object.Open(path));
  const auto picture = [](const CPictureLease& lease) {
    return std::vector<uint8_t>(lease.Pixels().begin(), lease.Pixels().end());
  };
  const std::vector<uint8_t> five = picture(object.PictureFor(Frame(5)));
  EXPECT_GT(PictureSnr(MovingTestPicture(160, 120, 5), five), 25.0);
  // Frames 6 and 8 repeat frame 5's picture exactly.
  for (const int frame : {6, 8}) EXPECT_EQ(picture(object.PictureFor(Frame(frame))), five) << frame;
  object.SetFirstFrame();
  // Walking 0 … 7 on the sequential road makes frame 8 follow on from the cursor rather than from
  // a key frame; it too shows frame 5.
  for (int frame = 0; frame <= 7; ++frame) object.PictureFor(Frame(frame), EPictureRoad::kSequential);
  EXPECT_EQ(picture(object.PictureFor(Frame(8), EPictureRoad::kSequential)), five);
}

}  // namespace

// The declared rate is kept when the pictures span the sound at it; otherwise the rate is counted.
TEST(VideoObjectRate, PicturesThatSpanTheSoundAtTheDeclaredRatePlayAtIt) {
  struct Case {
    const char* what;
    std::size_t frames;
    std::size_t soundEntries;
    double declared;
    double expected;
  };
  const double ntsc25 = 25000.0 / 1001;
  // Traced: 240 chunks at 0.2499 s last 59.976 s, about 1498 frames at 25000/1001, so 1499 and
  // 1500 keep the declared rate; 1349 falls about a tenth short and is counted, 1349 / 59.976 ≈
  // 22.49; with no declared rate it is counted.
  const Case cases[] = {
      {"a minute at 25000/1001 against 240 chunks", 1499, 240, ntsc25, ntsc25},
      {"one frame over", 1500, 240, ntsc25, ntsc25},
      {"a tenth short: counted", 1349, 240, ntsc25, 1349 / (240 * 0.2499)},
      {"no declared rate: counted", 30, 5, 0.0, 30 / (5 * 0.2499)},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(CVideoObject::PicturesPerSecond(c.frames, c.soundEntries, c.declared), c.expected) << c.what;
}
