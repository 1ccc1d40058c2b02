// The bytes DroviTong's export, its web movie conversion and its scene
// pictures write from a fixed small project as a user's looks: a movie with
// its tone, a framing picture over it with black as transparent, a picture
// block fading in from black and a QVO tone, all made by the test. The
// exported AVI, the QMV made from it and the BMPs of the movie's first
// slots hash to the digests recorded below.
#include "tests/support/written_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "drovitong/document/tong_project.h"
#include "drovitong/export/qmv_converter.h"
#include "drovitong/jobs/scene_export_job.h"
#include "drovitong/timeline/audio_object.h"
#include "drovitong/timeline/block_object.h"
#include "drovitong/timeline/frame_form.h"
#include "drovitong/timeline/picture_object.h"
#include "drovitong/timeline/time_slot.h"
#include "drovitong/timeline/video_object.h"
#include "media/dib_image.h"
#include "tests/drovitong/tong_export_run.h"
#include "tests/media/avi_examiner_fixtures.h"
#include "tests/support/audio_signal.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_for.h"

namespace {

// The SHA-256 of each file the cases below write, as recorded when the
// cases were added; a digest changes only with a deliberate change of what
// its path writes.
constexpr const char* kTableFile = "tests/drovitong/written_bytes_test.cpp";
const RecordedBytes kRecorded[] = {
    {"export to AVI", "534d474aac70d3c50cddf8c9ddd643f7867b6e1f50266c53bbff8ef9175b8507"},
    {"web movie", "b5883521897b7074d0d0cc172897d5f5c8cd6909e84faba19796a49ad6afa3a0"},
    {"scene picture 1", "17884ce6a811fde3ecd127e1679cdd6c0bd1124418d9d1496eb05b7e55140ebc"},
    {"scene picture 2", "17884ce6a811fde3ecd127e1679cdd6c0bd1124418d9d1496eb05b7e55140ebc"},
    {"scene picture 3", "a560131eabb9847a3300bc77274860e3186c4e974be6deac1d0f1f0866e56532"},
    {"scene picture 4", "1ba60a1b549dd61dd855277e32b00b11f9563310925c4a0d86d5951956f1f144"},
};

constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr int kQuarterSeconds = 16;
// The fading block: its size, place, first slot and frames.
constexpr int kBlockWidth = 80;
constexpr int kBlockHeight = 60;
constexpr int kBlockX = 40;
constexpr int kBlockY = 30;
constexpr int kBlockStartSlot = 26;
constexpr int kBlockFrames = 25;

// A stage-sized frame: a light border round a black middle.
bool SaveFramePicture(const std::string& path) {
  CDibImage frame(kWidth, kHeight, 24, 0);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (x < 16 || x >= kWidth - 16 || y < 16 || y >= kHeight - 16)
        std::fill_n(frame.Bits() + static_cast<std::size_t>(y) * frame.Stride() + x * 3, 3, std::uint8_t{0xE0});
  return frame.SaveFile(path) == 1;
}

// Frame n of the block: a gradient at n / (frames − 1) of its strength.
std::vector<std::uint8_t> BlockFrame(int n) {
  std::vector<std::uint8_t> pixels(FrameFormBytes(kBlockWidth, kBlockHeight));
  const double strength = static_cast<double>(n) / (kBlockFrames - 1);
  for (int y = 0; y < kBlockHeight; ++y)
    for (int x = 0; x < kBlockWidth; ++x) {
      std::uint8_t* pixel = pixels.data() + (static_cast<std::size_t>(y) * kBlockWidth + x) * 3;
      pixel[0] = static_cast<std::uint8_t>(strength * (60 + 180 * x / kBlockWidth));
      pixel[1] = static_cast<std::uint8_t>(strength * (220 - 120 * x / kBlockWidth));
      pixel[2] = static_cast<std::uint8_t>(strength * (80 + 150 * y / kBlockHeight));
    }
  return pixels;
}

class TongWrittenBytes : public ::testing::Test {
 protected:
  // The project over sources made in the test folder; false when an object
  // would not open or be placed.
  bool BuildProject(CTongProject& project) {
    TongProjectSettings settings;
    settings.length = kQuarterSeconds;
    settings.width = kWidth;
    settings.height = kHeight;
    project.SetUp(settings);
    const std::string movie = m_dir.File("movie.avi");
    if (WriteRealMovie(movie, 12, kWidth, kHeight).empty()) return false;
    auto video = std::make_unique<CVideoObject>();
    if (!video->Open(movie)) return false;
    m_movie = project.AddMovie(std::move(video), 2);
    if (m_movie == nullptr) return false;

    const std::string framePath = m_dir.File("frame.jpg");
    auto picture = std::make_unique<CPictureObject>();
    picture->SetSourcePath(framePath);
    if (!SaveFramePicture(framePath) || !picture->Open(framePath)) return false;
    CTimelineObject* placed = project.AddPicture(std::move(picture));
    if (placed == nullptr) return false;
    for (std::int32_t n = 1; n <= project.SlotCount(); ++n)
      if (CActionNode* node = project.Slots().Slot(n)->FindPlacement(placed)) node->transparent = 1;

    auto block = std::make_unique<CBlockObject>();
    if (!block->CreateBlock(m_dir.Path(), kBlockFrames, kBlockWidth, kBlockHeight)) return false;
    for (int n = 0; n < kBlockFrames; ++n)
      if (!block->WriteFrame(n, BlockFrame(n))) return false;
    if (project.AddEffectBlock(std::move(block), kBlockFrames, kBlockX, kBlockY, kBlockStartSlot) == nullptr)
      return false;

    const std::string qvo = m_dir.File("tone.qvo");
    const std::vector<std::uint8_t> tone = SamplesToBytes(MakeStereoTone(8 * 12000, 1000, 1000, 6000));
    WriteFileBytes(qvo, std::string(tone.begin(), tone.end()));
    auto sound = std::make_unique<CAudioObject>();
    return sound->Open(qvo) && project.AddAudio(std::move(sound), 8) != nullptr;
  }

  CTempDir m_dir;
  CMessageBoxRecorder m_boxes;
  CTimelineObject* m_movie = nullptr;
};

TEST_F(TongWrittenBytes, ExportAndWebMovieOfASmallProject) {
  CTongProject project;
  ASSERT_TRUE(BuildProject(project));
  const std::string exported = m_dir.File("export.avi");
  int blocks = 0;
  ASSERT_TRUE(RunTongExport(project, exported, m_boxes, 0, &blocks));
  ASSERT_EQ(blocks, kQuarterSeconds);
  ExpectRecordedBytes(kRecorded, kTableFile, "export to AVI", exported);

  const std::string web = m_dir.File("export.qmv");
  std::atomic<bool> cancel{false};
  QmvConversionProgress progress;
  ASSERT_EQ(ConvertToQmv(exported, web, cancel, progress), EQmvConversion::kDone);
  ExpectRecordedBytes(kRecorded, kTableFile, "web movie", web);
}

// The movie's pictures for its first slots, from a key frame on.
TEST_F(TongWrittenBytes, SceneExportOfTheMoviesPictures) {
  CTongProject project;
  ASSERT_TRUE(BuildProject(project));
  const CTimeSlot* first = project.SlotOf(m_movie);
  ASSERT_NE(first, nullptr);
  constexpr int kScenes = 4;
  const SceneExportPlace place{m_dir.Path(), "scene"};
  CSceneExportJob job;
  job.Start(project, *m_movie, first->Number(), kScenes, place);
  ASSERT_TRUE(WaitFor([&] { return job.Finished(); }, std::chrono::seconds(60), "the scene export's end"));
  job.Stop();
  ASSERT_EQ(job.ErrorText(), "");
  for (int scene = 1; scene <= kScenes; ++scene)
    ExpectRecordedBytes(kRecorded, kTableFile, "scene picture " + std::to_string(scene), SceneFileName(place, scene));
}

}  // namespace
