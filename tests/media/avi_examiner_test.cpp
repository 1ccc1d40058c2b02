// Inspection, the own-movie check, the duration patch and the index walkers.
#include "media/avi_examiner.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "media/avi_header_image.h"
#include "tests/media/avi_examiner_fixtures.h"

namespace {

constexpr int kBlocks = 5;
constexpr int kFramesPerBlock = 6;

// Each test gets a fresh folder holding a freshly written movie, the index entries the writer
// produced and a snapshot of the file's bytes. Tests change copies of the snapshot, so it stays
// the reference for checking that nothing else was written.
class AviInspectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_path = m_folder.File("movie.avi");
    m_written = WriteStandInMovie(m_path, kBlocks, kFramesPerBlock);
    // An empty entry list means the writer failed. An assertion in SetUp stops the test before its
    // body runs on a missing file.
    ASSERT_FALSE(m_written.empty());
    // This snapshot is read before any test touches the file. Later the file is compared against
    // it to prove that a refused patch or repair left every byte as it was.
    m_bytes = ReadFileBytes(m_path);
  }
  CTempDir m_folder;
  std::string m_path;
  // These are the entries in file order. They are compared with the inspector's parsed index, and
  // their offsets are used to find a chunk's head in the bytes.
  std::vector<AviIndexEntry> m_written;
  std::string m_bytes;
};

// Where idx1 starts in a closed movie.
size_t Idx1Offset(const std::string& bytes) { return 438 + FileU32(bytes, CAviHeaderImage::kMovieListSizeOffset); }

// What the inspection makes of a file: a whole movie (1), a damaged movie
// list (-1, damaged), or a header that ends early (-1, not damaged).
enum class EReport { kWhole, kDamaged, kHeaderCut };

// Inspect returns 1 only for a whole movie; both other reports give -1 and differ only in
// IsDamaged. IsAvi must hold in all three cases, since each file still opens with a readable AVI
// header.
void ExpectReport(CAviInspector& inspector, const std::string& path, EReport report) {
  EXPECT_EQ(inspector.Inspect(path), report == EReport::kWhole ? 1 : -1);
  EXPECT_EQ(inspector.IsDamaged(), report == EReport::kDamaged);
  EXPECT_TRUE(inspector.IsAvi());
}

// The peak resident memory of this process so far, in bytes.
uint64_t PeakResidentBytes() {
  // The struct is zero-initialised, so the sum stays defined even if getrusage fails.
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  // ru_maxrss is taken as kilobytes, as Linux reports it, hence the factor of 1024.
  return static_cast<uint64_t>(usage.ru_maxrss) * 1024;
}

}  // namespace

// The callback collects every status text. The first and last texts pin the order of reads: the
// video header comes first and idx1 comes last.
TEST_F(AviInspectorTest, ReportsAClosedMovie) {
  std::vector<std::string> statuses;
  CAviInspector inspector;
  inspector.SetStatusCallback([&](const std::string& text) { statuses.push_back(text); });
  EXPECT_EQ(inspector.Inspect(m_path), 1);
  EXPECT_TRUE(inspector.IsAvi());
  EXPECT_FALSE(inspector.IsDamaged());
  EXPECT_EQ(inspector.GetWidth(), 64);
  EXPECT_EQ(inspector.GetHeight(), 48);
  EXPECT_EQ(inspector.GetTotalFrames(), static_cast<uint32_t>(kBlocks * kFramesPerBlock));
  EXPECT_EQ(inspector.GetVideoLength(), inspector.GetTotalFrames());
  EXPECT_EQ(inspector.GetVideoCount(), kBlocks * kFramesPerBlock);
  EXPECT_EQ(inspector.GetAudioCount(), kBlocks);
  EXPECT_EQ(inspector.GetMicroSecPerFrame(), 40000u);
  EXPECT_EQ(inspector.GetVideoHandler(), "XVID");
  // 40000 microseconds per frame is 25 frames a second. It is reported as 25000, in thousandths.
  EXPECT_EQ(inspector.GetFramesPerSecond(), 25000u);
  EXPECT_EQ(inspector.GetAudioFormatTag(), 0x2000);
  EXPECT_EQ(inspector.GetAudioSamplesPerSec(), 48000u);
  EXPECT_EQ(inspector.GetAudioChannels(), 2);
  EXPECT_TRUE(inspector.HasIdx1());
  EXPECT_FALSE(inspector.HasIndx());
  EXPECT_EQ(inspector.InfoText(), CAviWriter::kStamp);
  EXPECT_EQ(inspector.GetVideoRateOffset(), CAviHeaderImage::kVideoRateOffset);
  EXPECT_EQ(inspector.GetMovieDataStart(), CAviHeaderImage::kBytes);
  ASSERT_FALSE(statuses.empty());
  EXPECT_EQ(statuses.front(), "비디오 헤더 정보를 읽습니다.");
  EXPECT_EQ(statuses.back(), "idx1 정보를 읽습니다.");
}

TEST_F(AviInspectorTest, ReadOnlyFileIsInspectedAndOpened) {
  // Mode 0444 takes write permission away. Both the inspection and the own-movie open must still
  // succeed.
  ASSERT_EQ(::chmod(m_path.c_str(), 0444), 0);
  CAviInspector inspector;
  EXPECT_EQ(inspector.Inspect(m_path), 1);
  EXPECT_TRUE(inspector.IsAvi());
  EXPECT_TRUE(inspector.OpenOwnMovie(m_path));
}

TEST_F(AviInspectorTest, OtherFilesAreNoAvi) {
  CAviInspector inspector;
  // One inspector is reused for both files. The missing file and 200 bytes of 'x' must each give
  // -1 and clear IsAvi.
  EXPECT_EQ(inspector.Inspect(m_folder.File("missing.avi")), -1);
  EXPECT_FALSE(inspector.IsAvi());
  WriteFileBytes(m_folder.File("text.avi"), std::string(200, 'x'));
  EXPECT_EQ(inspector.Inspect(m_folder.File("text.avi")), -1);
  EXPECT_FALSE(inspector.IsAvi());
  // The patch is refused on a file that is no AVI, with error text set. The last check shows the
  // refused patch wrote nothing.
  EXPECT_FALSE(inspector.PatchFrameDuration(40000, 25000));
  EXPECT_FALSE(inspector.ErrorText().empty());
  EXPECT_EQ(ReadFileBytes(m_folder.File("text.avi")), std::string(200, 'x'));
}

// One change to the valid movie each; the own-movie check accepts or refuses
// it, and the inspection sees damage where the movie list or index is lost.
TEST_F(AviInspectorTest, OwnMovieCheckMutations) {
  // Each case is one independent change to a copy of the valid bytes. passesCheck works on memory
  // alone, while opens and report go through a written file.
  struct Case {
    const char* name;
    std::function<void(std::string&)> mutate;
    bool passesCheck;  // the header check alone
    bool opens;        // the check, the index and the first key frame
    EReport report;    // as the inspection sees it
  };
  // The "no key frame" case needs this count to clear the flags of every idx1 entry.
  const uint32_t entries = static_cast<uint32_t>(m_written.size());
  using enum EReport;
  // Some cases pass the header check yet fail to open, such as an idx1 size past the end or a
  // width of 0. That shows the open does more than the header check.
  const Case cases[] = {
      {"unchanged", [](std::string&) {}, true, true, kWhole},
      {"another handler", [](std::string& b) { b.replace(112, 4, "DIVX"); }, false, false, kWhole},
      {"another audio rate", [](std::string& b) { PutFileU32(b, CAviHeaderImage::kAudioRateOffset, 44100); }, false,
       false, kWhole},
      {"another format tag", [](std::string& b) { b[CAviHeaderImage::kAudioFormatOffset] = 0x55; }, false, false,
       kWhole},
      {"stamp with one more character",
       [](std::string& b) { b[CAviHeaderImage::kInfoTextOffset + CAviWriter::kStamp.size()] = 'X'; }, false, false,
       kWhole},
      {"another ISFT id", [](std::string& b) { b.replace(350, 4, "ICMT"); }, true, true, kWhole},
      {"INFO list too short for the stamp", [](std::string& b) { PutFileU32(b, 342, 40); }, false, false, kHeaderCut},
      {"INFO list size past the end", [](std::string& b) { PutFileU32(b, 342, 0xFFFFFFF0u); }, false, false,
       kHeaderCut},
      {"movi size 0", [](std::string& b) { PutFileU32(b, CAviHeaderImage::kMovieListSizeOffset, 0); }, false, false,
       kDamaged},
      {"no idx1", [](std::string& b) { b.resize(Idx1Offset(b)); }, false, false, kDamaged},
      {"idx1 renamed", [](std::string& b) { b.replace(Idx1Offset(b), 4, "JUNK"); }, false, false, kDamaged},
      {"idx1 size of 17", [](std::string& b) { PutFileU32(b, Idx1Offset(b) + 4, 17); }, true, true, kWhole},
      {"idx1 size past the end", [](std::string& b) { PutFileU32(b, Idx1Offset(b) + 4, 0x7FFFFFF0u); }, true, false,
       kDamaged},
      {"width 0", [](std::string& b) { PutFileU32(b, CAviHeaderImage::kWidthOffset, 0); }, true, false, kWhole},
      {"no key frame",
       [entries](std::string& b) {
         // Each idx1 entry is 16 bytes, starting 8 bytes after the idx1 head; offset 4 inside an
         // entry is its flags word. Zeroing it for all entries leaves no key frame to open on.
         for (uint32_t i = 0; i < entries; ++i) PutFileU32(b, Idx1Offset(b) + 8 + i * 16 + 4, 0);
       },
       true, false, kWhole},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy is taken for each case, so changes never stack from one case to the next.
    std::string bytes = m_bytes;
    c.mutate(bytes);
    const std::string path = m_folder.File("mutated.avi");
    WriteFileBytes(path, bytes);
    // The header check reads these same bytes from memory, without the file on disk.
    CAviMemorySource memory(bytes.data(), bytes.size());
    EXPECT_EQ(CAviInspector::IsOwnMovieHeader(memory), c.passesCheck);
    // Opening and inspecting use separate inspectors, so a failed open leaves no state that could
    // colour the report.
    CAviInspector inspector;
    EXPECT_EQ(inspector.OpenOwnMovie(path), c.opens);
    // IsOpen must follow the open's result, so a refused open leaves nothing open.
    EXPECT_EQ(inspector.IsOpen(), c.opens);
    CAviInspector report;
    ExpectReport(report, path, c.report);
  }
  // One entry from an idx1 size of 17.
  std::string bytes = m_bytes;
  // An idx1 size of 17 holds one whole 16-byte entry. The spare byte is dropped, so the index has
  // exactly 1 entry.
  PutFileU32(bytes, Idx1Offset(bytes) + 4, 17);
  WriteFileBytes(m_folder.File("one.avi"), bytes);
  CAviInspector inspector;
  ASSERT_TRUE(inspector.OpenOwnMovie(m_folder.File("one.avi")));
  EXPECT_EQ(inspector.Index().size(), 1u);
}

// A header left provisional (the false argument) leaves no idx1 and keeps the provisional info
// text. The open is refused, while the inspection reports damage and still counts 3 × 6 = 18 video
// and 3 sound chunks.
TEST_F(AviInspectorTest, ProvisionalHeaderIsDamagedAndRefused) {
  const std::string path = m_folder.File("open.avi");
  WriteStandInMovie(path, 3, kFramesPerBlock, false);
  CAviInspector inspector;
  EXPECT_FALSE(inspector.OpenOwnMovie(path));
  EXPECT_EQ(inspector.Inspect(path), -1);
  EXPECT_TRUE(inspector.IsAvi());
  EXPECT_TRUE(inspector.IsDamaged());
  EXPECT_FALSE(inspector.HasIdx1());
  EXPECT_EQ(inspector.InfoText(), CAviWriter::kProvisionalText);
  EXPECT_EQ(inspector.GetVideoCount(), 3 * kFramesPerBlock);
  EXPECT_EQ(inspector.GetAudioCount(), 3);
}

// A header that ends early keeps what was read and is not reported as
// damaged: there is no movie list, so the repair that a damaged report
// offers would be refused.
TEST_F(AviInspectorTest, HeaderEndingEarlyIsNotDamaged) {
  // length is how many leading bytes are kept. The two flags say which stream headers fit before
  // the cut and must be kept as read.
  struct Cut {
    size_t length;
    bool videoHeader;
    bool audioHeader;
  };
  // At 88 and 150 bytes no stream header has been read yet. At 200 only the video header has been
  // read, and from 300 on both have.
  const Cut cuts[] = {{88, false, false},  {150, false, false}, {200, true, false}, {300, true, true},
                      {345, true, true},   {400, true, true},   {436, true, true}};
  for (const Cut& cut : cuts) {
    SCOPED_TRACE(cut.length);
    const std::string path = m_folder.File("cut.avi");
    WriteFileBytes(path, m_bytes.substr(0, cut.length));
    CAviInspector inspector;
    ExpectReport(inspector, path, EReport::kHeaderCut);
    EXPECT_EQ(inspector.HasVideoHeader(), cut.videoHeader);
    EXPECT_EQ(inspector.HasAudioHeader(), cut.audioHeader);
    EXPECT_EQ(inspector.GetVideoCount(), 0);
    // A cut header has no movie list to rebuild from. The repair is refused with error text, and
    // the report does not call the file damaged.
    EXPECT_FALSE(inspector.RepairBegin(m_folder.File("repaired.avi")));
    EXPECT_FALSE(inspector.ErrorText().empty());
  }
}

// Bytes inspected after a file leave no path behind: a patch or a repair
// then would write this movie's offsets into the other file.
TEST_F(AviInspectorTest, InspectingBytesForgetsTheFileBefore) {
  std::string other = m_bytes;
  // Only the frame period differs, so the value read back shows which bytes were inspected.
  PutFileU32(other, CAviHeaderImage::kMicroSecPerFrameOffset, 33367);
  CAviInspector inspector;
  ASSERT_EQ(inspector.Inspect(m_path), 1);
  EXPECT_EQ(inspector.GetPath(), m_path);
  // Inspecting a memory source must clear the path kept from the earlier file inspection.
  ASSERT_EQ(inspector.InspectSource(std::make_unique<CAviMemorySource>(other.data(), other.size())), 1);
  EXPECT_EQ(inspector.GetMicroSecPerFrame(), 33367u);
  EXPECT_TRUE(inspector.GetPath().empty());
  // With no path, the patch and the repair are both refused. The final check shows the earlier
  // file kept its bytes.
  EXPECT_FALSE(inspector.PatchFrameDuration(50000, 20000));
  EXPECT_FALSE(inspector.ErrorText().empty());
  EXPECT_FALSE(inspector.RepairBegin(m_folder.File("repaired.avi")));
  EXPECT_EQ(ReadFileBytes(m_path), m_bytes);
}

// An index entry and chunk head that agree on a chunk far larger than the
// file: the chunk is refused before a buffer of its size is made. (The peak
// memory shows it when the test runs in a process of its own, as ctest runs
// it.)
TEST_F(AviInspectorTest, ChunkPastTheEndIsRefusedBeforeItsBufferIsMade) {
  // The claimed size is 200 << 20 = 209715200 bytes, far beyond the file.
  constexpr uint32_t kClaimed = 200u << 20;
  std::string bytes = m_bytes;
  const size_t idx1 = Idx1Offset(bytes);
  // The assertion makes sure entry 1 is a video chunk, so the two reads around it still yield
  // video.
  ASSERT_EQ(m_written[1].chunkId, kAviVideoChunkId);
  // The size word sits 4 bytes into the chunk head, at 438 plus the entry's offset.
  PutFileU32(bytes, 438 + m_written[1].offset + 4, kClaimed);
  // This is entry 1's size word: 16 bytes for entry 0, then 12 more. Making it match the chunk
  // head means the index-disagreement check cannot catch this chunk.
  PutFileU32(bytes, idx1 + 8 + 16 + 12, kClaimed);
  WriteFileBytes(m_path, bytes);
  CAviInspector inspector;
  ASSERT_TRUE(inspector.OpenOwnMovie(m_path));
  ASSERT_TRUE(inspector.BeginRead());
  // The peak is taken after the open, so only the reads count toward the growth.
  const uint64_t peakBefore = PeakResidentBytes();
  EXPECT_EQ(inspector.ReadNextChunk(), CAviInspector::kVideoChunk);
  // The oversized chunk is unreadable, and the next read moves on to the following entry.
  EXPECT_EQ(inspector.ReadNextChunk(), CAviInspector::kChunkUnreadable);
  EXPECT_EQ(inspector.ReadNextChunk(), CAviInspector::kVideoChunk);
  // The growth must stay under a quarter of the claim, about 50 MiB.
  EXPECT_LT(PeakResidentBytes() - peakBefore, uint64_t{kClaimed} / 4);
}

TEST_F(AviInspectorTest, ReadsEveryChunkOfTheIndex) {
  CAviInspector inspector;
  ASSERT_TRUE(inspector.OpenOwnMovie(m_path));
  // The parsed index must equal the writer's entries field for field, in order.
  ASSERT_EQ(inspector.Index(), m_written);
  EXPECT_EQ(inspector.FirstFrame().size(), inspector.FrameBytes());
  ASSERT_TRUE(inspector.BeginRead());
  size_t read = 0;
  // ReadNextChunk moves one entry at a time until kEndOfIndex. The count of reads indexes the
  // writer's entries in step with it.
  for (int kind; (kind = inspector.ReadNextChunk()) != CAviInspector::kEndOfIndex; ++read) {
    const AviIndexEntry& entry = m_written[read];
    if (entry.chunkId == kAviVideoChunkId) {
      ASSERT_EQ(kind, CAviInspector::kVideoChunk);
      // The returned bytes include the pad to an even length, so a 7-byte entry yields 8.
      EXPECT_EQ(inspector.VideoChunk().size(), entry.size + (entry.size & 1));
      EXPECT_EQ(inspector.VideoChunkFlags(), entry.flags);
      EXPECT_EQ(inspector.DecodedFrame().size(), inspector.FrameBytes());
    } else {
      ASSERT_EQ(kind, CAviInspector::kAudioChunk);
      EXPECT_EQ(inspector.AudioChunk().size(), 12000u);
    }
  }
  EXPECT_EQ(read, m_written.size());
  inspector.EndRead();
  inspector.Close();
  EXPECT_FALSE(inspector.IsOpen());
  // After Close, reading is not an error; it simply reports the end of the index.
  EXPECT_EQ(inspector.ReadNextChunk(), CAviInspector::kEndOfIndex);
}

TEST_F(AviInspectorTest, ChunkThatDisagreesWithTheIndexIsUnreadable) {
  std::string bytes = m_bytes;
  // The second chunk's size no longer matches its entry.
  PutFileU32(bytes, 438 + m_written[1].offset + 4, 0x7FFFFFFF);
  WriteFileBytes(m_path, bytes);
  CAviInspector inspector;
  ASSERT_TRUE(inspector.OpenOwnMovie(m_path));
  ASSERT_TRUE(inspector.BeginRead());
  EXPECT_EQ(inspector.ReadNextChunk(), CAviInspector::kVideoChunk);
  EXPECT_EQ(inspector.ReadNextChunk(), CAviInspector::kChunkUnreadable);
  EXPECT_EQ(inspector.ReadNextChunk(), CAviInspector::kVideoChunk);
}

// The patch writes the period at 32 and the rate at 132, nothing else.
TEST_F(AviInspectorTest, PatchChangesOnlyPeriodAndRate) {
  CAviInspector inspector;
  ASSERT_EQ(inspector.Inspect(m_path), 1);
  ASSERT_TRUE(inspector.PatchFrameDuration(33367, 29970));
  const std::string patched = ReadFileBytes(m_path);
  ASSERT_EQ(patched.size(), m_bytes.size());
  for (size_t i = 0; i < patched.size(); ++i) {
    // The period and the rate are the only bytes allowed to differ.
    const bool field = (i >= 32 && i < 36) || (i >= 132 && i < 136);
    if (!field) {
      ASSERT_EQ(patched[i], m_bytes[i]) << "byte " << i;
    }
  }
  EXPECT_EQ(FileU32(patched, 32), 33367u);
  EXPECT_EQ(FileU32(patched, 132), 29970u);
  // The inspector's own copy of the period follows the patch.
  EXPECT_EQ(inspector.GetMicroSecPerFrame(), 33367u);
}

TEST_F(AviInspectorTest, PatchKeepsAnotherScaleConsistent) {
  std::string bytes = m_bytes;
  // The video stream scale is changed, so the written rate shows how the scale is used.
  PutFileU32(bytes, 128, 1000);  // video dwScale
  WriteFileBytes(m_path, bytes);
  CAviInspector inspector;
  ASSERT_EQ(inspector.Inspect(m_path), 1);
  ASSERT_TRUE(inspector.PatchFrameDuration(33367, 29970));
  // 1000 × 10^6 / 33367 ≈ 29969.7, which rounds to 29970.
  EXPECT_EQ(FileU32(ReadFileBytes(m_path), 132), 29970u);  // 1000 x 10^6 / 33367 rounded
  // A rate of 1 is passed, yet 1000 × 10^6 / 40000 = 25000 is written. The rate comes from the
  // scale and the period, not from the argument.
  ASSERT_TRUE(inspector.PatchFrameDuration(40000, 1));
  EXPECT_EQ(FileU32(ReadFileBytes(m_path), 132), 25000u);
}

// Headers whose avih or video stream header is too short to hold the field
// the patch writes: the bytes there belong to the next chunk, so the patch
// is refused and the file stays as it was.
TEST_F(AviInspectorTest, PatchNeverWritesOutsideItsChunks) {
  struct Case {
    const char* name;
    // cutFrom and cutBytes give where bytes are erased and how many.
    size_t cutFrom;   // bytes left out of the header
    size_t cutBytes;
    size_t sizeField;  // the chunk size that shrinks by cutBytes
  };
  const Case cases[] = {
      {"avih without a body", 32, 56, 28},
      {"stream header that ends before its rate", 132, 32, 104},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = m_bytes;
    // The chunk's size shrinks by as much as is erased, so the rest of the file still parses and
    // inspects as whole.
    PutFileU32(bytes, c.sizeField, FileU32(bytes, c.sizeField) - static_cast<uint32_t>(c.cutBytes));
    bytes.erase(c.cutFrom, c.cutBytes);
    WriteFileBytes(m_path, bytes);
    CAviInspector inspector;
    EXPECT_EQ(inspector.Inspect(m_path), 1);
    EXPECT_TRUE(inspector.HasVideoHeader());
    EXPECT_FALSE(inspector.PatchFrameDuration(33367, 29970));
    EXPECT_FALSE(inspector.ErrorText().empty());
    // The file must still equal the shortened bytes, proving the refused patch wrote nothing.
    EXPECT_EQ(ReadFileBytes(m_path), bytes);
  }
}

TEST_F(AviInspectorTest, FailedPatchIsReported) {
  CAviInspector inspector;
  ASSERT_EQ(inspector.Inspect(m_path), 1);
  // A zero period is refused even though the file inspected whole.
  EXPECT_FALSE(inspector.PatchFrameDuration(0, 0));
  ASSERT_EQ(::unlink(m_path.c_str()), 0);
  // A directory now stands at the path, so opening it for the patch fails. The error text must
  // carry the open-failure message.
  ASSERT_EQ(::mkdir(m_path.c_str(), 0755), 0);
  EXPECT_FALSE(inspector.PatchFrameDuration(40000, 25000));
  EXPECT_NE(inspector.ErrorText().find("열 수 없습니다"), std::string::npos) << inspector.ErrorText();
}

TEST(AviInspectorWalkers, FortyOneBlocksAt25FramesGive250Frames) {
  CTempDir folder;
  const std::string path = folder.File("blocks.avi");
  // The writer gets 41 blocks of one frame each. The open must then yield 40 sound blocks and 250
  // video frames.
  ASSERT_FALSE(WriteStandInMovie(path, 41, 1).empty());
  CAviInspector inspector;
  ASSERT_TRUE(inspector.OpenOwnMovie(path));
  EXPECT_EQ(inspector.CountAudioBlocks(), 40);
  EXPECT_EQ(inspector.GetAudioCount(), 40);
  EXPECT_EQ(inspector.GetVideoCount(), 250);
}

TEST(AviInspectorWalkers, NoSoundGivesNoBlocks) {
  CTempDir folder;
  const std::string path = folder.File("silent.avi");
  // The layout "K" is one key video entry and no sound entries. The audio block count and the
  // video count both come out 0.
  ASSERT_TRUE(WriteChunkLayout(path, "K"));
  CAviInspector inspector;
  ASSERT_TRUE(inspector.OpenOwnMovie(path));
  EXPECT_EQ(inspector.CountAudioBlocks(), 0);
  EXPECT_EQ(inspector.GetVideoCount(), 0);
}

// Index: K(v key) A v v A v A K v A — positions 0..9.
TEST(AviInspectorWalkers, SeekWalkersFollowVideoKeyFrames) {
  CTempDir folder;
  const std::string path = folder.File("walk.avi");
  ASSERT_TRUE(WriteChunkLayout(path, "KAvvAvAKvA"));
  CAviInspector inspector;
  ASSERT_TRUE(inspector.OpenOwnMovie(path));
  int frame = -1;
  // Video frame 4 is at 5; the sound entries at 4 and 1 carry 0x10 but are no key frames.
  EXPECT_EQ(inspector.FindKeyFrameBefore(4, frame), 0);
  EXPECT_EQ(frame, 5);
  EXPECT_EQ(inspector.FindKeyFrameBefore(6, frame), 7);
  EXPECT_EQ(frame, 8);
  EXPECT_EQ(inspector.FindKeyFrameBefore(5, frame), 7);
  EXPECT_EQ(frame, 7);
  EXPECT_EQ(inspector.FindKeyFrameBefore(0, frame), 0);

  int key = -1;
  // Sound blocks also count from 1, sitting at positions 1, 4, 6 and 9. key is the last video key
  // position before the block: 0 for block 1 and 7 for block 4.
  EXPECT_EQ(inspector.FindAudioBlock(1, key), 1);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(inspector.FindAudioBlock(4, key), 9);
  EXPECT_EQ(key, 7);

  int video = -1;
  int audio = -1;
  // Before position 5 there are 3 video entries (0, 2 and 3) and 2 sound entries (1 and 4).
  ASSERT_TRUE(inspector.SeekToEntry(5, video, audio));
  EXPECT_EQ(video, 3);
  EXPECT_EQ(audio, 2);
  ASSERT_TRUE(inspector.BeginRead());
  // Seeking after BeginRead moves the reader, so the next reads give position 5 (video) and then
  // position 6 (sound).
  ASSERT_TRUE(inspector.SeekToEntry(5, video, audio));
  EXPECT_EQ(inspector.ReadNextChunk(), CAviInspector::kVideoChunk);
  EXPECT_EQ(inspector.ReadNextChunk(), CAviInspector::kAudioChunk);
  // Only positions 0 to 9 exist, so 10 and -1 are both refused.
  EXPECT_FALSE(inspector.SeekToEntry(10, video, audio));
  EXPECT_FALSE(inspector.SeekToEntry(-1, video, audio));
}

TEST(AviInspectorKeyFrames, PictureTypeDecidesAndSizeIsTheFallback) {
  struct Case {
    std::vector<uint8_t> chunk;
    bool key;
  };
  // In both vectors the byte after 00 00 01 B6 decides: 0x10 here counts as key and 0x50 as not.
  std::vector<uint8_t> intra = {0, 0, 1, 0xB0, 1, 0, 0, 1, 0xB6, 0x10};
  std::vector<uint8_t> predicted = {0, 0, 1, 0xB6, 0x50};
  // A large chunk that holds the start code with 0x50 stays non-key. A found picture type wins
  // over size.
  std::vector<uint8_t> bigPredicted(4000, 0x33);
  std::copy(predicted.begin(), predicted.end(), bigPredicted.begin() + 20);
  // Chunks without the start code fall back on size: 999 and 1000 bytes are not key, while 1001
  // is.
  const Case cases[] = {
      {intra, true},
      {predicted, false},
      {bigPredicted, false},
      {std::vector<uint8_t>(1, 0x7F), false},   // a placeholder
      {std::vector<uint8_t>(999, 0x33), false},  // padded 1000
      {std::vector<uint8_t>(1000, 0x33), false},
      {std::vector<uint8_t>(1001, 0x33), true},  // padded 1002
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CAviInspector::IsKeyVideoChunk(c.chunk), c.key) << c.chunk.size();
  }
}
