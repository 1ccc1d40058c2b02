// The web movie conversion: the interleaving plan, the records of stand-in
// movies with odd payload sizes read back through the walker and compared
// with the movie's chunks, and the failures that must leave no output.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "drovitong/export/qmv_converter.h"
#include "drovitong/export/qmv_interleave.h"
#include "drovitong/export/temp_output_file.h"
#include "media/qmv_walker.h"
#include "tests/drovitong/tong_test_fixtures.h"
#include "tests/media/avi_examiner_fixtures.h"
#include "tests/support/avi_chunk_list.h"
#include "tests/support/media_fixture_test.h"

namespace {

// Joins `times` copies of cycle end to end, so Repeat({7, 8}, 4) gives 7, 8, 7, 8, 7, 8, 7, 8, and
// a times of 0 gives an empty list.
std::vector<std::uint32_t> Repeat(std::vector<std::uint32_t> cycle, std::size_t times) {
  std::vector<std::uint32_t> all;
  for (std::size_t i = 0; i < times; ++i) all.insert(all.end(), cycle.begin(), cycle.end());
  return all;
}

TEST(QmvInterleavePlan, FramesFollowTheirSoundChunk) {
  struct Case {
    const char* what;
    std::uint32_t frames;
    std::uint32_t sound;
    std::vector<std::uint32_t> after;
    std::uint32_t trailing;
  };
  // In each case the runs after the sound chunks plus the trailing frames add up to the frame
  // count: 4 × (6 + 6 + 6 + 7) = 100, 4 × (7 + 8) = 60, and 5 + 5 = 10 for only two chunks. With
  // no frames, every chunk still gets a run of 0.
  const Case cases[] = {
      {"25 fps: 6, 6, 6, 7", 100, 16, Repeat({6, 6, 6, 7}, 4), 0},
      {"30 fps: 7, 8", 60, 8, Repeat({7, 8}, 4), 0},
      {"no sound: every frame last", 9, 0, {}, 9},
      {"frames run out early", 10, 2, {5, 5}, 0},
      {"a frame short of a whole second", 24, 4, {6, 6, 6, 6}, 0},
      {"no frames", 0, 3, {0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    // Tags any failure inside the loop with the case's name, since all cases share one test.
    SCOPED_TRACE(c.what);
    const QmvInterleave plan = PlanQmvInterleave(c.frames, c.sound);
    EXPECT_EQ(plan.framesAfterSound, c.after);
    EXPECT_EQ(plan.trailingFrames, c.trailing);
  }
}

class ExportQmvTest : public CMediaFixtureTest {
 protected:
  // Clears the injected write fault, so a case that ends early on a failed ASSERT cannot carry the
  // fault into later tests.
  void TearDown() override { SetAtomicWriteFaultForTesting(std::nullopt); }

  // When cancel is true, the stop flag is already set before ConvertToQmv begins. The flag lives
  // only for this call, while m_progress is shared across calls.
  EQmvConversion Convert(const std::string& source, const std::string& output, bool cancel = false) {
    std::atomic<bool> stop{cancel};
    return ConvertToQmv(source, output, stop, m_progress);
  }
  // Files in the test folder, the source movies included.
  std::size_t FilesInFolder() const {
    // Counts every entry in the folder, files and subfolders alike. An unchanged count before and
    // after a conversion shows that no temporary or partial output was left behind.
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_dir.Path())) ++count;
    return count;
  }

  QmvConversionProgress m_progress;
};

// Walks a QMV and gives its records as chunks ("01wb" / "00dc") with their payloads.
std::vector<AviMovieChunk> WalkQmv(const std::string& bytes, QmvHeader& header) {
  // If the header does not decode, the failure is recorded and an empty list comes back, leaving
  // header untouched.
  std::vector<AviMovieChunk> records;
  // The span only views the string's bytes. It does not copy them.
  const auto decoded = DecodeQmvHeader(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  EXPECT_TRUE(decoded.has_value());
  if (!decoded) return records;
  header = *decoded;
  CAviMemorySource source(bytes.data(), bytes.size());
  CQmvWalker walker(header);
  EQmvStep step;
  while ((step = walker.Next(source)) == EQmvStep::kRecord) {
    const QmvRecord& r = walker.Record();
    // The sound type becomes "01wb" and every other type becomes "00dc". Each payload is cut from
    // the file by the record's offset and length, so it carries no pad byte.
    records.push_back({r.type == kQmvSoundRecord ? "01wb" : "00dc", bytes.substr(r.payloadOffset, r.length), r.flags});
  }
  EXPECT_EQ(step, EQmvStep::kEnd);
  return records;
}

// Same chunks of each kind in the same order, payloads without pad bytes,
// video records with their index flags.
void ExpectRecordsMatchChunks(const std::vector<AviMovieChunk>& records, const AviChunkList& source) {
  // Each kind is compared on its own, in order. How the two kinds interleave is checked by the
  // caller's run counts, not here.
  for (const std::string id : {"00dc", "01wb"}) {
    std::vector<const AviMovieChunk*> want;
    std::vector<const AviMovieChunk*> got;
    for (const auto& chunk : source.chunks) if (chunk.id == id) want.push_back(&chunk);
    for (const auto& record : records) if (record.id == id) got.push_back(&record);
    // ASSERT_EQ in a void helper returns only from the helper on a count mismatch. The calling
    // test goes on.
    ASSERT_EQ(got.size(), want.size()) << id;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i]->data, want[i]->data) << id << " " << i;
      if (id == "00dc") EXPECT_EQ(got[i]->indexFlags, want[i]->indexFlags) << i;
    }
  }
}

TEST_F(ExportQmvTest, RecordsCopyTheMoviesChunksInterleaved) {
  struct Case {
    const char* what;
    int frames;
    int framesPerBlock;
    bool withSound;
    std::vector<int> expectedRuns;  // frames after each sound record, then the trailing ones
  };
  const Case cases[] = {
      {"25 frames a second", 25, 7, true, {6, 6, 6, 7, 0}},
      {"without sound", 9, 6, false, {9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TaggedMovie movie(KeysEvery(c.frames, 5));
    movie.framesPerBlock = c.framesPerBlock;
    movie.withSound = c.withSound;
    movie.placeholders = {1, 4};  // 1-byte frames: odd payloads with a pad byte in the movie
    // Sizes 301, 7 and 1 are odd, so in the AVI these chunks are followed by a pad byte that the
    // QMV payloads must not contain.
    if (c.withSound) movie.soundChunks = {std::vector<std::uint8_t>(301, 1), std::vector<std::uint8_t>(12, 2),
                                          std::vector<std::uint8_t>(7, 3), std::vector<std::uint8_t>(1, 4)};
    const std::string avi = m_dir.File("movie.avi");
    const std::string qmv = m_dir.File("movie.qmv");
    ASSERT_TRUE(WriteTaggedMovie(avi, movie));
    ASSERT_EQ(Convert(avi, qmv), EQmvConversion::kDone);

    const std::string bytes = ReadFileBytes(qmv);
    QmvHeader header;
    const std::vector<AviMovieChunk> records = WalkQmv(bytes, header);
    const AviChunkList source = ReadAviChunkList(ReadFileBytes(avi));
    EXPECT_EQ(header.totalLength, bytes.size());
    // 40000 µs per frame is 25 frames a second.
    EXPECT_EQ(header.microSecPerFrame, 40000u);
    EXPECT_EQ(header.width, 64u);
    EXPECT_EQ(header.height, 48u);
    EXPECT_EQ(header.indexEntries, header.videoFrames + header.soundChunks);
    EXPECT_EQ(header.videoFrames, static_cast<std::uint32_t>(c.frames));
    // The AVI's chunk list holds video and sound chunks, so removing the c.frames video chunks
    // leaves the number of sound chunks.
    EXPECT_EQ(header.soundChunks, source.chunks.size() - c.frames);

    ExpectRecordsMatchChunks(records, source);
    std::vector<int> runs{0};
    for (const auto& record : records) {
      if (record.id == "01wb") {
        // Compares addresses, so only the very first record is skipped, even if a later one holds
        // equal data.
        if (&record != &records.front()) runs.push_back(0);
      } else {
        ++runs.back();
      }
    }
    if (c.withSound) runs.push_back(0);  // nothing trails the last sound chunk's frames
    EXPECT_EQ(runs, c.expectedRuns);
    EXPECT_EQ(m_progress.soundWritten.load(), header.soundChunks);
  }
}

TEST_F(ExportQmvTest, ARealMinuteOfMovieKeepsEveryChunk) {
  const std::string avi = m_dir.File("minute.avi");
  ASSERT_FALSE(WriteRealMovie(avi, 240).empty());  // 60 s, 160 × 120, XviD and AC-3
  const std::string qmv = m_dir.File("minute.qmv");
  ASSERT_EQ(Convert(avi, qmv), EQmvConversion::kDone);
  QmvHeader header;
  const std::string bytes = ReadFileBytes(qmv);
  const std::vector<AviMovieChunk> records = WalkQmv(bytes, header);
  EXPECT_EQ(header.totalLength, bytes.size());
  EXPECT_EQ(header.videoFrames, 1500u);
  EXPECT_EQ(header.soundChunks, 240u);
  // 1500 video frames plus 240 sound chunks give 1740 records.
  EXPECT_EQ(records.size(), 1740u);
  ExpectRecordsMatchChunks(records, ReadAviChunkList(ReadFileBytes(avi)));
}

TEST_F(ExportQmvTest, FailuresLeaveNoOutputAndKeepAnEarlierFile) {
  const std::string avi = m_dir.File("movie.avi");
  TaggedMovie movie(KeysEvery(12, 6));
  ASSERT_TRUE(WriteTaggedMovie(avi, movie));
  // A movie whose fifth chunk no longer matches its index entry.
  std::string damagedBytes = ReadFileBytes(avi);
  // The chunks start right after the 4-byte "movi" list type.
  const std::size_t movi = damagedBytes.find("movi");
  std::size_t chunk = movi + 4;
  // Skips four chunks. Each takes 8 header bytes (id and a little-endian 32-bit size) plus its
  // size rounded up to even, so a 301-byte chunk takes 8 + 302 = 310 bytes.
  for (int i = 0; i < 4; ++i) chunk += 8 + ((GetLe32(reinterpret_cast<const std::uint8_t*>(damagedBytes.data() + chunk + 4)) + 1) & ~1u);
  // Changes the first byte of the fifth chunk's id, so the chunk no longer agrees with its index
  // entry.
  damagedBytes[chunk] = 'x';
  const std::string damaged = m_dir.File("damaged.avi");
  WriteFileBytes(damaged, damagedBytes);
  // The own movie cut inside its chunks: its index no longer fits.
  const std::string truncated = m_dir.File("truncated.avi");
  // Keeps the headers and the first 200 bytes after "movi", which cuts into the chunks and drops
  // the index.
  WriteFileBytes(truncated, ReadFileBytes(avi).substr(0, movi + 200));
  const std::string foreign = Make(MediaFixture::AviXvidAc3);

  struct Case {
    const char* what;
    std::string source;
    std::string output;
    // Passed unchanged to SetAtomicWriteFaultForTesting. nullopt sets no fault.
    std::optional<std::size_t> writeFault;
    bool cancel;
    EQmvConversion result;
  };
  const std::string earlier = m_dir.File("earlier.qmv");
  // Every case but the missing folder targets earlier.qmv, so each failure must leave that
  // existing file exactly as it was.
  const Case cases[] = {
      {"a foreign AVI", foreign, earlier, std::nullopt, false, EQmvConversion::kNotOwnMovie},
      {"a truncated own movie", truncated, earlier, std::nullopt, false, EQmvConversion::kNotOwnMovie},
      {"a chunk that disagrees with its entry", damaged, earlier, std::nullopt, false, EQmvConversion::kReadFailed},
      {"a missing source", m_dir.File("none.avi"), earlier, std::nullopt, false, EQmvConversion::kNotOwnMovie},
      {"an output folder that does not exist", avi, m_dir.File("no/such.qmv"), std::nullopt, false,
       EQmvConversion::kWriteFailed},
      {"a write that fails", avi, earlier, 100, false, EQmvConversion::kWriteFailed},
      {"cancel", avi, earlier, std::nullopt, true, EQmvConversion::kCancelled},
  };
  // Written before the count, so it belongs to the baseline.
  WriteFileBytes(earlier, "earlier");
  const std::size_t files = FilesInFolder();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetAtomicWriteFaultForTesting(c.writeFault);
    EXPECT_EQ(Convert(c.source, c.output, c.cancel), c.result);
    // Cleared right after the call, so the fault applies only to this conversion.
    SetAtomicWriteFaultForTesting(std::nullopt);
    EXPECT_EQ(ReadFileBytes(earlier), "earlier");
    EXPECT_EQ(FilesInFolder(), files) << "a temporary file was left";
  }
  // Three of the failure results are checked here against their fixed message text.
  EXPECT_STREQ(QmvConversionMessage(EQmvConversion::kReadFailed), "원본 AVI 파일을 읽을 수 없습니다.");
  EXPECT_STREQ(QmvConversionMessage(EQmvConversion::kWriteFailed), "파일을 기록 할수가 없습니다.");
  EXPECT_STREQ(QmvConversionMessage(EQmvConversion::kNotOwnMovie), "Orvanta로 제작된 AVI 파일이 아닙니다.");
}

}  // namespace
