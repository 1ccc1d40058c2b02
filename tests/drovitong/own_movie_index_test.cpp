// The index-only open of the suite's movies and the bounded read of one
// indexed chunk.
#include "drovitong/timeline/own_movie_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/drovitong/tong_test_fixtures.h"
#include "tests/media/avi_examiner_fixtures.h"
#include "tests/support/media_fixture_test.h"

namespace {

class OwnMovieIndexTest : public CMediaFixtureTest {};

// Eight false flags give a movie of eight frames with no key frame; the index must still open and
// give the stream's size and rate.
TEST_F(OwnMovieIndexTest, OpensTheIndexWithoutAnyKeyFrame) {
  const std::string path = m_dir.File("keyless.avi");
  ASSERT_TRUE(WriteTaggedMovie(path, {std::vector<bool>(8, false)}));
  auto source = CAviFileSource::Open(path);
  COwnMovieIndex index;
  ASSERT_TRUE(index.Open(*source));
  EXPECT_EQ(index.Width(), 64);
  EXPECT_EQ(index.Height(), 48);
  EXPECT_EQ(index.MicroSecPerFrame(), 40000u);
  ASSERT_EQ(index.Entries().size(), 10u);  // 8 frames, 2 sound chunks
  // Each run of frames is preceded by its sound chunk, so the first entry is audio and the first
  // frame is the second entry.
  EXPECT_EQ(index.Entries()[0].chunkId, kAviAudioChunkId);
  EXPECT_EQ(index.Entries()[1].chunkId, kAviVideoChunkId);
  std::vector<std::uint8_t> buffer;
  // The limit of 1000 is far above the frame's 64 bytes, so only the entry's own checks decide the
  // read.
  ASSERT_TRUE(index.ReadChunk(*source, index.Entries()[1], buffer, 1000));
  EXPECT_EQ(GetLe32(buffer.data()), 0u) << "frame 0's tag";
  // The buffer holds the 64 bytes of the chunk and at least kReadAheadBytes more read past it.
  EXPECT_GE(buffer.size(), 64u + COwnMovieIndex::kReadAheadBytes);
}

// Both files open as sources: a foreign movie from another writer, and a four-byte file holding
// only the RIFF tag. The index must refuse each of them.
TEST_F(OwnMovieIndexTest, RefusesOtherFiles) {
  WriteFileBytes(m_dir.File("short.avi"), "RIFF");
  const std::string foreign = Make(MediaFixture::AviXvidAc3);
  for (const std::string& path : {foreign, m_dir.File("short.avi")}) {
    auto source = CAviFileSource::Open(path);
    ASSERT_NE(source, nullptr);
    COwnMovieIndex index;
    EXPECT_FALSE(index.Open(*source)) << path;
  }
}

TEST_F(OwnMovieIndexTest, AnIndexLongerThanTheFileIsRefused) {
  const std::string path = m_dir.File("movie.avi");
  ASSERT_TRUE(WriteTaggedMovie(path, {KeysEvery(8, 4)}));
  std::string bytes = ReadFileBytes(path);
  // rfind takes the last "idx1" in the file, which is the index chunk's tag and not a match inside
  // earlier data; the four bytes after the tag are its size.
  const std::size_t idx1 = bytes.rfind("idx1");
  ASSERT_NE(idx1, std::string::npos);
  // A size near 2 GiB claims far more index than the file holds, so Open must fail rather than
  // read past the end.
  PutStringU32(bytes, idx1 + 4, 0x7FFFFFF0);
  CAviMemorySource source(bytes.data(), bytes.size());
  COwnMovieIndex index;
  EXPECT_FALSE(index.Open(source));
}

TEST_F(OwnMovieIndexTest, ReadChunkChecksTheEntryTheLimitAndTheFile) {
  const std::string path = m_dir.File("movie.avi");
  ASSERT_TRUE(WriteTaggedMovie(path, {KeysEvery(8, 4)}));
  auto source = CAviFileSource::Open(path);
  COwnMovieIndex index;
  ASSERT_TRUE(index.Open(*source));
  const AviIndexEntry frame = index.Entries()[1];
  // The cases below build on this entry; its 64 bytes let the limit of 63 fall just short of it.
  ASSERT_EQ(frame.size, 64u);
  struct Case {
    const char* what;
    AviIndexEntry entry;
    std::uint32_t limit;
    bool read;
  };
  // Only the first case matches the file: a limit one byte under the size, a wrong chunk id, a
  // wrong size, or an offset far beyond the file each make ReadChunk return false.
  const Case cases[] = {
      {"the entry as written", frame, 64, true},
      {"over the caller's limit", frame, 63, false},
      {"another id", {kAviAudioChunkId, frame.flags, frame.offset, frame.size}, 1000, false},
      {"another size", {frame.chunkId, frame.flags, frame.offset, 63}, 1000, false},
      {"past the end of the file", {frame.chunkId, frame.flags, 0xFFFFFF00u, 64}, 1000, false},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> buffer;
    EXPECT_EQ(index.ReadChunk(*source, c.entry, buffer, c.limit), c.read) << c.what;
  }
  // A chunk whose size runs past the end of the file: the file cut inside it.
  std::string bytes = ReadFileBytes(path);
  // The test adds the entry's offset to the position of the "movi" tag; 8 more bytes pass the
  // chunk's header, and 10 bytes of data follow before the cut.
  const std::size_t movi = bytes.find("movi");
  const AviIndexEntry last = index.Entries().back();
  CAviMemorySource cut(bytes.data(), movi + last.offset + 8 + 10);
  std::vector<std::uint8_t> buffer;
  // The entry, the id and the limit all agree, so only the file's early end can make this read
  // fail.
  EXPECT_FALSE(index.ReadChunk(cut, last, buffer, 100000));
}

}  // namespace
