// The index rebuild: cut-off movies, a recording killed mid-file, and the
// outputs the repair must refuse.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "media/avi_header_image.h"
#include "media/avi_examiner.h"
#include "tests/media/avi_examiner_fixtures.h"

namespace {

// Inspects source and rebuilds it into output; false when any step fails.
bool Repair(const std::string& source, const std::string& output, CAviInspector& inspector) {
  inspector.Inspect(source);
  return inspector.RepairBegin(output) && inspector.RepairCopyChunks() && inspector.RepairWriteIndex() &&
         inspector.RepairFinish();
}

// Entries of the written index whose chunk lies whole before cut.
std::vector<AviIndexEntry> WholeBefore(const std::vector<AviIndexEntry>& index, size_t cut) {
  std::vector<AviIndexEntry> whole;
  for (const AviIndexEntry& entry : index) {
    if (CAviHeaderImage::kBytes - 4 + entry.offset + 8 + entry.size > cut) break;
    whole.push_back(entry);
  }
  return whole;
}

// Every chunk of an opened own movie reads back in index order.
int ReadAllChunks(CAviInspector& reader) {
  if (!reader.BeginRead()) return -1;
  int read = 0;
  for (int kind; (kind = reader.ReadNextChunk()) != CAviInspector::kEndOfIndex; ++read) {
    if (kind == CAviInspector::kChunkUnreadable) return -1;
  }
  reader.EndRead();
  return read;
}

// Writes straight to a file descriptor, unbuffered: what a killed process
// wrote is on disk.
class CUnbufferedSink : public IAviFileSink {
 public:
  explicit CUnbufferedSink(int fd) : m_fd(fd) {}
  ~CUnbufferedSink() override { Close(); }
  bool Write(const void* data, size_t size) override {
    const auto* p = static_cast<const uint8_t*>(data);
    while (size > 0) {
      const ssize_t done = ::write(m_fd, p, size);
      if (done <= 0) return false;
      p += done;
      size -= static_cast<size_t>(done);
    }
    return true;
  }
  bool SeekTo(uint64_t offset) override { return ::lseek(m_fd, static_cast<off_t>(offset), SEEK_SET) >= 0; }
  bool Close() override {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    return true;
  }
  std::string LastErrorText() const override { return {}; }

 private:
  int m_fd;
};

}  // namespace

// A movie cut off inside the header, inside a chunk and just before idx1:
// the inspection sees damage; the repair keeps exactly the whole chunks, and
// its output is an own movie that ffmpeg decodes packet by packet.
TEST(AviInspectorRepair, CutOffMoviesAreRebuiltFromTheirWholeChunks) {
  CTempDir folder;
  const std::string original = folder.File("original.avi");
  const std::vector<AviIndexEntry> index = WriteRealMovie(original, 8);
  ASSERT_FALSE(index.empty());
  const std::string bytes = ReadFileBytes(original);
  const size_t movieList = CAviHeaderImage::kBytes - 4;
  const size_t idx1 = movieList + FileU32(bytes, CAviHeaderImage::kMovieListSizeOffset);
  const AviIndexEntry& middle = index[index.size() / 2];

  struct Cut {
    const char* name;
    size_t length;
    bool repairable;
  };
  const Cut cuts[] = {
      {"mid-header", 250, false},
      {"mid-chunk", movieList + middle.offset + 8 + middle.size / 2, true},
      {"mid-chunk-head", movieList + middle.offset + 5, true},
      {"before the index", idx1, true},
  };
  for (const Cut& cut : cuts) {
    SCOPED_TRACE(cut.name);
    const std::string damaged = folder.File("damaged.avi");
    const std::string repaired = folder.File("repaired.avi");
    WriteFileBytes(damaged, bytes.substr(0, cut.length));
    ::unlink(repaired.c_str());

    CAviInspector inspector;
    EXPECT_EQ(inspector.Inspect(damaged), -1);
    EXPECT_TRUE(inspector.IsAvi());
    EXPECT_TRUE(inspector.IsDamaged());
    const bool done = inspector.RepairBegin(repaired) && inspector.RepairCopyChunks() &&
                      inspector.RepairWriteIndex() && inspector.RepairFinish();
    ASSERT_EQ(done, cut.repairable) << inspector.ErrorText();
    if (!cut.repairable) {
      EXPECT_FALSE(inspector.ErrorText().empty());
      continue;
    }

    const std::vector<AviIndexEntry> whole = WholeBefore(index, cut.length);
    uint32_t videos = 0;
    for (const AviIndexEntry& entry : whole) videos += entry.chunkId == kAviVideoChunkId;
    const uint32_t sounds = static_cast<uint32_t>(whole.size()) - videos;
    EXPECT_EQ(inspector.RepairedVideoChunks(), videos);
    EXPECT_EQ(inspector.RepairedAudioChunks(), sounds);

    CAviInspector check;
    EXPECT_EQ(check.Inspect(repaired), 1);
    EXPECT_EQ(check.GetTotalFrames(), videos);
    EXPECT_EQ(check.GetVideoLength(), videos);
    EXPECT_EQ(check.GetVideoCount(), static_cast<int>(videos));
    EXPECT_EQ(check.GetAudioCount(), static_cast<int>(sounds));
    EXPECT_EQ(check.InfoText(), CAviWriter::kStamp);

    CAviInspector reader;
    ASSERT_TRUE(reader.OpenOwnMovie(repaired));
    // The same chunks in the same places, key frames found again from the
    // pictures themselves.
    EXPECT_EQ(reader.Index(), whole);
    EXPECT_EQ(ReadAllChunks(reader), static_cast<int>(whole.size()));
    int exitCode = -1;
    EXPECT_TRUE(DecodeComplaints(repaired, &exitCode).empty());
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(ProbeStream(repaired, "v", "nb_read_packets"), static_cast<int>(videos));
    EXPECT_EQ(ProbeStream(repaired, "a", "nb_frames"), static_cast<int>(sounds));
  }
}

// A closed movie rebuilt without damage gives the same header and chunks.
TEST(AviInspectorRepair, WholeMovieRebuildsToTheSameLayout) {
  CTempDir folder;
  const std::string original = folder.File("original.avi");
  ASSERT_FALSE(WriteStandInMovie(original, 4).empty());
  CAviInspector inspector;
  ASSERT_TRUE(Repair(original, folder.File("copy.avi"), inspector)) << inspector.ErrorText();
  const std::string source = ReadFileBytes(original);
  const std::string copy = ReadFileBytes(folder.File("copy.avi"));
  const size_t idx1 = CAviHeaderImage::kBytes - 4 + FileU32(source, CAviHeaderImage::kMovieListSizeOffset);
  // The header differs only in the RIFF size (no JUNK tail follows).
  EXPECT_EQ(copy.substr(8, idx1 - 8), source.substr(8, idx1 - 8));
  EXPECT_EQ(FileU32(copy, 4), copy.size() - 8);
}

// A file closed without its index: the header holds the final counts and a
// JUNK chunk follows the movie list. The rebuilt counts start from zero, not
// from the header's.
TEST(AviInspectorRepair, CountsStartFromZero) {
  CTempDir folder;
  const std::string original = folder.File("original.avi");
  ASSERT_FALSE(WriteStandInMovie(original, 3).empty());
  std::string bytes = ReadFileBytes(original);
  const size_t idx1 = CAviHeaderImage::kBytes - 4 + FileU32(bytes, CAviHeaderImage::kMovieListSizeOffset);
  bytes.resize(idx1);
  bytes += std::string("JUNK\x10\0\0\0", 8) + std::string(16, 'x');
  WriteFileBytes(original, bytes);
  CAviInspector inspector;
  ASSERT_EQ(inspector.Inspect(original), -1);
  EXPECT_EQ(inspector.GetTotalFrames(), 18u);
  EXPECT_EQ(inspector.GetVideoCount(), 18);
  ASSERT_TRUE(Repair(original, folder.File("copy.avi"), inspector));
  CAviInspector check;
  ASSERT_EQ(check.Inspect(folder.File("copy.avi")), 1);
  EXPECT_EQ(check.GetTotalFrames(), 18u);
  EXPECT_EQ(check.GetVideoLength(), 18u);
  EXPECT_EQ(FileU32(ReadFileBytes(folder.File("copy.avi")), CAviHeaderImage::kAudioLengthOffset), 3u);
}

// OpenDML index chunks inside the movie list are left out, not copied as frames.
TEST(AviInspectorRepair, IndexChunksAreNotCopied) {
  CTempDir folder;
  const std::string original = folder.File("original.avi");
  ASSERT_TRUE(WriteChunkLayout(original, "KIAJv"));
  CAviInspector inspector;
  ASSERT_TRUE(Repair(original, folder.File("copy.avi"), inspector));
  EXPECT_EQ(inspector.GetVideoCount(), 2);
  EXPECT_EQ(inspector.GetAudioCount(), 1);
  EXPECT_EQ(inspector.RepairedVideoChunks(), 2u);
  EXPECT_EQ(inspector.RepairedAudioChunks(), 1u);
}

// The repair never writes onto the file it reads, under any name.
TEST(AviInspectorRepair, RefusesItsOwnSource) {
  CTempDir folder;
  const std::string original = folder.File("original.avi");
  ASSERT_FALSE(WriteStandInMovie(original, 2).empty());
  const std::string before = ReadFileBytes(original);
  ASSERT_EQ(::link(original.c_str(), folder.File("link.avi").c_str()), 0);
  ASSERT_EQ(::mkdir(folder.File("sub").c_str(), 0755), 0);
  const std::string spellings[] = {original, folder.File("link.avi"), folder.File("sub/../original.avi"),
                                   folder.Path() + "./original.avi"};
  for (const std::string& output : spellings) {
    SCOPED_TRACE(output);
    CAviInspector inspector;
    EXPECT_EQ(inspector.Inspect(original), 1);
    EXPECT_FALSE(inspector.RepairBegin(output));
    EXPECT_NE(inspector.ErrorText().find("원본 파일과 다른 이름"), std::string::npos) << inspector.ErrorText();
    EXPECT_FALSE(inspector.RepairCopyChunks());
    EXPECT_EQ(ReadFileBytes(original), before);
  }
}

TEST(AviInspectorRepair, SourceGoneIsReported) {
  CTempDir folder;
  const std::string original = folder.File("original.avi");
  ASSERT_FALSE(WriteStandInMovie(original, 2).empty());
  CAviInspector inspector;
  ASSERT_EQ(inspector.Inspect(original), 1);
  ASSERT_EQ(::unlink(original.c_str()), 0);
  EXPECT_FALSE(inspector.RepairBegin(folder.File("copy.avi")));
  EXPECT_NE(inspector.ErrorText().find("원본 파일을 다시 열 수 없습니다"), std::string::npos);
  EXPECT_FALSE(inspector.RepairFinish());
  struct stat info {};
  EXPECT_NE(::stat(folder.File("copy.avi").c_str(), &info), 0);
}

// A recording killed with SIGKILL while it writes (XviD and AC-3, one sound
// block and its frames at a time) is rebuilt with all but its last second.
TEST(AviInspectorRepair, KilledRecordingIsRecovered) {
  CTempDir folder;
  const std::string path = folder.File("killed.avi");
  constexpr int kWidth = 160;
  constexpr int kHeight = 120;
  constexpr int kBlocksBeforeKill = 16;
  int progress[2];
  ASSERT_EQ(::pipe(progress), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(progress[0]);
    CAviWriter writer(Rgb24Format(kWidth, kHeight), 40000, 25000);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || !writer.OpenSink(std::make_unique<CUnbufferedSink>(fd))) ::_exit(1);
    const std::vector<uint8_t> pcm = SamplesToBytes(MakeStereoTone(12000, 440, 660, 8000));
    for (int block = 0, frame = 0;; ++block) {
      if (!writer.WriteAudioBlock(pcm.data(), 48000)) ::_exit(2);
      for (; frame < (block + 1) * 25 / 4; ++frame) {
        const std::vector<uint8_t> picture = MovingTestPicture(kWidth, kHeight, frame);
        if (!writer.WriteVideoFrame(picture.data(), static_cast<uint32_t>(picture.size()))) ::_exit(3);
      }
      const char done = 1;
      if (::write(progress[1], &done, 1) != 1) ::_exit(4);
      ::usleep(20000);
    }
  }
  ::close(progress[1]);
  int blocks = 0;
  char done = 0;
  while (blocks < kBlocksBeforeKill && ::read(progress[0], &done, 1) == 1) ++blocks;
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(progress[0]);
  ASSERT_EQ(blocks, kBlocksBeforeKill);
  ASSERT_TRUE(WIFSIGNALED(status));

  CAviInspector inspector;
  EXPECT_EQ(inspector.Inspect(path), -1);
  EXPECT_TRUE(inspector.IsDamaged());
  const std::string repaired = folder.File("repaired.avi");
  ASSERT_TRUE(inspector.RepairBegin(repaired) && inspector.RepairCopyChunks() && inspector.RepairWriteIndex() &&
              inspector.RepairFinish())
      << inspector.ErrorText();
  // All but the last second: four blocks and their frames.
  EXPECT_GE(inspector.RepairedAudioChunks(), static_cast<uint32_t>(kBlocksBeforeKill - 4));
  EXPECT_GE(inspector.RepairedVideoChunks(), static_cast<uint32_t>((kBlocksBeforeKill - 4) * 25 / 4));

  CAviInspector reader;
  ASSERT_TRUE(reader.OpenOwnMovie(repaired));
  EXPECT_EQ(ReadAllChunks(reader), static_cast<int>(reader.Index().size()));
  int exitCode = -1;
  EXPECT_TRUE(DecodeComplaints(repaired, &exitCode).empty());
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(ProbeStream(repaired, "v", "nb_read_packets"), static_cast<int>(inspector.RepairedVideoChunks()));
  EXPECT_EQ(ProbeStream(repaired, "a", "nb_frames"), static_cast<int>(inspector.RepairedAudioChunks()));
}
