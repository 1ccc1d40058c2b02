/*
 * Tests CQmvStreamWalk, which reads a movie's sound and video records in file order, appends each
 * to its node list and reports it to a listener. WalkLocal runs RunLocal over a finished file.
 * WalkWeb runs RunWeb on a thread while GrowFile appends the same bytes in steps and publishes
 * each step through CDownloadProgress, so the walk must wait for bytes it has not yet been told
 * about. Results are compared record by record with what CQmvTestBytes wrote; a converted AVI also
 * checks payloads against the AVI's own chunks.
 */
#include "media/qmv_stream_walk.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "drovitong/export/qmv_converter.h"
#include "media/avi_writer.h"
#include "media/qmv_stream_download_progress.h"
#include "media/qmv_stream_file.h"
#include "platform/video_format.h"
#include "tests/droviplayer/qmv_test_bytes.h"
#include "tests/media/avi_writer_stand_ins.h"
#include "tests/support/avi_chunk_list.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_for.h"

namespace {

// Keeps every node in arrival order together with its kind, so the order of sound against video is
// checked, not just the counts.
class CRecordingListener final : public IQmvWalkListener {
 public:
  void OnSound(const QmvNode& node) override { order.push_back({true, node.flags, node.length, node.position}); }
  void OnVideo(const QmvNode& node) override { order.push_back({false, node.flags, node.length, node.position}); }
  std::vector<QmvTestRecord> order;
};

// Compares all four fields; position is the payload's file offset as CQmvTestBytes noted it.
bool SameRecords(const std::vector<QmvTestRecord>& a, const std::vector<QmvTestRecord>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].sound != b[i].sound || a[i].flags != b[i].flags || a[i].length != b[i].length ||
        a[i].position != b[i].position)
      return false;
  return true;
}

// Sound, then six or seven frames, a key frame every ten, like a converted
// 25 fps movie.
CQmvTestBytes InterleavedMovie(int chunks) {
  // The header's frame count is 0 here, yet the tests expect every video record to be indexed.
  CQmvTestBytes movie(40000, 64, 48, 0, static_cast<std::uint32_t>(chunks));
  int frame = 0;
  for (int i = 0; i < chunks; ++i) {
    movie.Sound(100 + static_cast<std::uint32_t>(i));
    // Chunks 3, 7 and 11 take seven frames and the rest six. Key frames fall on frames 0, 10, 20
    // and so on, counted from 0, and lengths vary by frame % 13.
    for (int k = 0; k < (i % 4 == 3 ? 7 : 6); ++k, ++frame)
      movie.Video(frame % 10 == 0 ? kQmvKeyFrame : 0, 50 + static_cast<std::uint32_t>(frame % 13));
  }
  return movie.SetLength();
}

struct WalkResult {
  std::vector<QmvTestRecord> order;
  std::uint32_t sound = 0;
  std::uint32_t video = 0;
  std::uint64_t end = 0;
};

WalkResult WalkLocalFile(const std::string& path, const QmvHeader& header) {
  CQmvStreamFile file;
  EXPECT_TRUE(file.Open(path));
  CQmvNodeList sound;
  CQmvNodeList video;
  CRecordingListener listener;
  CQmvStreamWalk walk(file, header, sound, video, listener);
  walk.RunLocal({});
  // For a whole movie the tests expect EndOffset to equal the file size; for a damaged one it must
  // not exceed it.
  return {listener.order, sound.Count(), video.Count(), walk.EndOffset()};
}

WalkResult WalkLocal(const CQmvTestBytes& movie) {
  CTempDir dir;
  movie.Save(dir.File("movie.qmv"));
  const auto header = ParseQmvHeader(movie.bytes, QmvStart::kLocal);
  EXPECT_TRUE(header);
  return header ? WalkLocalFile(dir.File("movie.qmv"), *header) : WalkResult{};
}

// Appends the movie to a file in steps, publishing each step after it is
// written, then completes the download.
void GrowFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::size_t step,
              CDownloadProgress& progress) {
  // Appends to the empty file the caller created, the same file the walk already has open.
  std::ofstream out(path, std::ios::binary | std::ios::app);
  for (std::size_t at = 0; at < bytes.size(); at += step) {
    const std::size_t n = std::min(step, bytes.size() - at);
    out.write(reinterpret_cast<const char*>(bytes.data() + at), static_cast<std::streamsize>(n));
    // Flushing before SetBytes makes every published byte readable; publishing first could send
    // the walk past the file's end.
    out.flush();
    progress.SetBytes(at + n);
  }
  // Complete lets RunWeb finish once it has read every byte, instead of waiting for more.
  progress.Complete();
}

// Walks bytes as a download that brings step bytes at a time.
WalkResult WalkWeb(const std::vector<std::uint8_t>& bytes, std::size_t step) {
  const auto header = ParseQmvHeader(bytes, QmvStart::kWeb);
  EXPECT_TRUE(header);
  if (!header) return {};
  CTempDir dir;
  const std::string path = dir.File("movie.qmv");
  // The file exists but is empty when it is opened, as at the start of a download.
  WriteFileBytes(path, "");
  CQmvStreamFile file;
  EXPECT_TRUE(file.Open(path));
  CDownloadProgress progress;
  CQmvNodeList sound;
  CQmvNodeList video;
  CRecordingListener listener;
  CQmvStreamWalk walk(file, *header, sound, video, listener);
  // The walk starts before any byte is written; join then waits for it to end after Complete.
  std::jthread walker([&](std::stop_token stop) { walk.RunWeb(progress, stop); });
  GrowFile(path, bytes, step, progress);
  walker.join();
  return {listener.order, sound.Count(), video.Count(), walk.EndOffset()};
}

}  // namespace

TEST(QmvStreamWalkTest, LocalWalkIndexesEveryRecordInFileOrder) {
  const CQmvTestBytes movie = InterleavedMovie(12);
  const WalkResult result = WalkLocal(movie);
  EXPECT_TRUE(SameRecords(result.order, movie.records));
  EXPECT_EQ(result.sound, 12u);
  // 12 × 6 frames, plus one extra frame in each of chunks 3, 7 and 11.
  EXPECT_EQ(result.video, 12u * 6 + 3);
  EXPECT_EQ(result.end, movie.bytes.size());
}

TEST(QmvStreamWalkTest, DamagedRecordsEndTheWalkAtTheLastWholeRecord) {
  // Each case: the movie and how many of its records must be indexed.
  struct Case {
    const char* what;
    CQmvTestBytes movie;
    std::size_t whole;
  };
  // 2 × 64 × 48 × 3 = 18432 bytes, two uncompressed frames at the header's size; the cases show
  // this is kept and one byte more is not.
  const std::uint32_t twoFrames = 2 * 64 * 48 * 3;
  std::vector<Case> cases;
  // 48000 sound bytes are kept. In the next case 48001 ends the walk, so the sound of 10 after it
  // is not indexed either.
  cases.push_back({"sound of 48000 bytes", CQmvTestBytes().Sound(10).Sound(48000).SetLength(), 2});
  cases.push_back({"sound of 48001 bytes", CQmvTestBytes().Sound(10).Sound(48001).Sound(10).SetLength(), 1});
  cases.push_back({"video of two frames", CQmvTestBytes().Video(16, twoFrames).SetLength(), 1});
  cases.push_back({"video of two frames + 1", CQmvTestBytes().Video(16, 9).Video(16, twoFrames + 1).SetLength(), 1});
  // After the first sound, a stray word 1 followed by the length 0xFFFFFFFF must leave only that
  // first sound indexed.
  cases.push_back({"huge length", CQmvTestBytes().Sound(10).Word(1).Word(0xFFFFFFFF).SetLength(), 1});
  {
    CQmvTestBytes movie;
    movie.Sound(10).Sound(10);
    // Word 0 holds L; one byte short of the file puts the second record's last byte past L.
    movie.Patch(0, static_cast<std::uint32_t>(movie.bytes.size() - 1));  // L ends inside the second
    cases.push_back({"record past L", movie, 1});
  }
  {
    CQmvTestBytes movie;
    movie.Sound(10).Sound(10).SetLength();
    // L still names the full size, three bytes beyond the saved file.
    movie.bytes.resize(movie.bytes.size() - 3);  // the file ends early
    cases.push_back({"cut last record", movie, 1});
  }
  {
    CQmvTestBytes movie;
    // The words 7, 0 and 0xFFFFFFFF before the video, and 3 after it, are not records; both real
    // records must still be indexed.
    movie.Sound(10).Word(7).Word(0).Word(0xFFFFFFFF).Video(16, 4).Word(3).SetLength();
    cases.push_back({"unknown words", movie, 2});
  }
  cases.push_back({"header only", CQmvTestBytes().SetLength(), 0});
  // 12 is less than the 32-byte header of eight words, so nothing is indexed.
  cases.push_back({"L inside the header", CQmvTestBytes().Sound(10).Patch(0, 12), 0});
  {
    CQmvTestBytes movie;
    movie.Sound(10).Video(0, 10);
    // Without SetLength, L stays 0. Cutting 14 bytes removes the video's 10 payload bytes and
    // leaves 8 of its 12 header bytes.
    movie.bytes.resize(movie.bytes.size() - 14);  // cut inside the video header
    cases.push_back({"L 0, cut video header", movie, 1});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const WalkResult result = WalkLocal(c.movie);
    // whole counts a prefix of the records as written.
    ASSERT_GE(c.movie.records.size(), c.whole);
    const std::vector<QmvTestRecord> whole(c.movie.records.begin(), c.movie.records.begin() + c.whole);
    EXPECT_TRUE(SameRecords(result.order, whole));
    EXPECT_LE(result.end, c.movie.bytes.size());
    // The same over a download that ends with the file (a web start
    // refuses an L below the header).
    if (ParseQmvHeader(c.movie.bytes, QmvStart::kWeb)) {
      // A step of 7 splits words and payloads across writes.
      const WalkResult web = WalkWeb(c.movie.bytes, 7);
      EXPECT_TRUE(SameRecords(web.order, whole));
      EXPECT_EQ(web.end, result.end);
    }
  }
}

TEST(QmvStreamWalkThreads, WebWalkOverAGrowingFileMatchesTheLocalWalk) {
  const CQmvTestBytes movie = InterleavedMovie(8);
  const WalkResult local = WalkLocal(movie);
  // A step of 1 delivers every word byte by byte; 4096 delivers large pieces at once.
  for (std::size_t step : {std::size_t{1}, std::size_t{7}, std::size_t{4096}}) {
    SCOPED_TRACE(step);
    const WalkResult web = WalkWeb(movie.bytes, step);
    EXPECT_TRUE(SameRecords(web.order, local.order));
    EXPECT_EQ(web.end, movie.bytes.size());
  }
}

TEST(QmvStreamWalkThreads, WebWalkEndsAtAFailedDownloadAndOnStop) {
  const CQmvTestBytes movie = InterleavedMovie(4);
  const auto header = ParseQmvHeader(movie.bytes, QmvStart::kWeb);
  ASSERT_TRUE(header);
  for (bool fail : {true, false}) {
    SCOPED_TRACE(fail ? "download fails" : "player closes");
    CTempDir dir;
    const std::string path = dir.File("movie.qmv");
    // A record's position is where its payload starts, so the file ends three bytes into the
    // eleventh payload and ten records are whole.
    const std::size_t half = movie.records[10].position + 3;  // inside the eleventh record
    WriteFileBytes(path, std::string(movie.bytes.begin(), movie.bytes.begin() + static_cast<long>(half)));
    CQmvStreamFile file;
    ASSERT_TRUE(file.Open(path));
    CDownloadProgress progress;
    progress.SetBytes(half);
    CQmvNodeList sound;
    CQmvNodeList video;
    CRecordingListener listener;
    CQmvStreamWalk walk(file, *header, sound, video, listener);
    std::atomic<bool> ended{false};
    std::jthread walker([&](std::stop_token stop) {
      walk.RunWeb(progress, stop);
      ended = true;
    });
    // The walk has indexed the ten whole records and must now be waiting for more bytes.
    ASSERT_TRUE(WaitFor([&] { return sound.Count() + video.Count() == 10; }, std::chrono::seconds(20), "ten records"));
    // Before the failure or stop, the walk must not have ended on its own.
    EXPECT_FALSE(ended.load());
    if (fail)
      progress.Fail("연결이 끊어졌습니다.");
    else
      walker.request_stop();
    EXPECT_TRUE(WaitFor([&] { return ended.load(); }, std::chrono::seconds(5), "walk ends"));
    // Ending keeps the ten records; the cut one is never added.
    EXPECT_EQ(sound.Count() + video.Count(), 10u);
  }
}

namespace {

// A record's payload and (video) index flags, by kind in file order.
struct KindChunks {
  std::vector<std::pair<std::string, std::uint32_t>> sound;
  std::vector<std::pair<std::string, std::uint32_t>> video;
  bool operator==(const KindChunks&) const = default;
};

// Cuts each record's payload out of the QMV bytes at its position. Sound gets flags 0 to match the
// AVI side, which keeps none for sound.
KindChunks WalkedChunks(const WalkResult& walk, const std::string& qmv) {
  KindChunks chunks;
  for (const QmvTestRecord& record : walk.order) {
    std::string payload = qmv.substr(record.position, record.length);
    if (record.sound)
      chunks.sound.emplace_back(std::move(payload), 0);
    else
      chunks.video.emplace_back(std::move(payload), record.flags);
  }
  return chunks;
}

KindChunks AviChunks(const AviChunkList& avi) {
  KindChunks chunks;
  for (const AviMovieChunk& chunk : avi.chunks) {
    // Only these two chunk ids are compared; any other chunk in the list is left out.
    if (chunk.id == "01wb")
      chunks.sound.emplace_back(chunk.data, 0);
    else if (chunk.id == "00dc")
      chunks.video.emplace_back(chunk.data, chunk.indexFlags);
  }
  return chunks;
}

}  // namespace

TEST(QmvStreamWalkThreads, ConvertedMovieIndexesLikeItsAviChunksLocallyAndOverAGrowingFile) {
  // Rows of 162 pixels padded to 488 bytes, frames of odd sizes, a key
  // frame every ten, a sound chunk per 250 ms.
  CTempDir dir;
  const std::string avi = dir.File("movie.avi");
  const std::string qmv = dir.File("movie.qmv");
  StandInVideoScript script;
  script.sizes = {3001, 1200, 999, 17};
  {
    // 162 × 3 = 486 bytes per row, padded to 488.
    CAviWriter writer(Rgb24Format(162, 120), 40000, 25000, StandInCodecs(script));
    ASSERT_TRUE(writer.OpenFile(avi));
    const std::vector<std::uint8_t> frame(DibImageBytes(Rgb24Format(162, 120)), 9);
    const std::vector<std::uint8_t> pcm(48000, 7);
    // n stops below (block + 1) × 25 / 4 in integer arithmetic: 6, 12, 18, 25, 31, 37. That gives
    // blocks of 6, 6, 6, 7, 6 and 6 frames, 37 in all.
    for (int block = 0, n = 0; block < 6; ++block) {
      ASSERT_TRUE(writer.WriteAudioBlock(pcm.data(), 48000));
      for (; n < (block + 1) * 25 / 4; ++n)
        ASSERT_TRUE(writer.WriteVideoFrame(frame.data(), static_cast<std::uint32_t>(frame.size())));
    }
    ASSERT_TRUE(writer.WriteIndex());
    ASSERT_TRUE(writer.Close());
  }
  const std::atomic<bool> cancel{false};
  QmvConversionProgress progress;
  ASSERT_EQ(ConvertToQmv(avi, qmv, cancel, progress), EQmvConversion::kDone);
  const AviChunkList source = ReadAviChunkList(ReadFileBytes(avi));
  // complete says the AVI's chunk list was read to its end.
  ASSERT_TRUE(source.complete);
  const KindChunks expected = AviChunks(source);
  ASSERT_EQ(expected.sound.size(), 6u);
  ASSERT_EQ(expected.video.size(), 37u);

  const std::string bytes = ReadFileBytes(qmv);
  const std::vector<std::uint8_t> file(bytes.begin(), bytes.end());
  const auto header = ParseQmvHeader(file, QmvStart::kLocal);
  ASSERT_TRUE(header);
  const WalkResult local = WalkLocalFile(qmv, *header);
  // Payloads, and flags for video, must match the AVI's chunk for chunk within each kind.
  EXPECT_TRUE(WalkedChunks(local, bytes) == expected);
  EXPECT_EQ(local.end, file.size());
  for (std::size_t step : {std::size_t{1}, std::size_t{7}, std::size_t{4096}}) {
    SCOPED_TRACE(step);
    const WalkResult web = WalkWeb(file, step);
    // Web walks are compared with the local walk's records, positions included.
    EXPECT_TRUE(SameRecords(web.order, local.order));
    EXPECT_EQ(web.end, file.size());
  }
}
