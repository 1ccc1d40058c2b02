// The index rebuild: cut-off movies, a recording killed mid-file, movies of
// other programs, sources that fail, and the outputs the repair must refuse.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

#include "media/avi_header_image.h"
#include "media/avi_examiner.h"
#include "tests/media/avi_examiner_fixtures.h"
#include "tests/support/probed_lengths.h"

namespace {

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

// A file on a failing drive: every read that reaches past badFrom fails
// with EIO, though the file claims its whole length.
class CFailingSource : public IAviByteSource {
 public:
  CFailingSource(std::unique_ptr<IAviByteSource> file, uint64_t badFrom)
      : m_file(std::move(file)), m_badFrom(badFrom) {}
  bool ReadAt(uint64_t offset, void* data, size_t size) override {
    if (offset + size > m_badFrom && offset + size <= m_file->Length()) {
      m_error = EIO;
      return false;
    }
    return m_file->ReadAt(offset, data, size);
  }
  uint64_t Length() const override { return m_file->Length(); }
  bool FileIdentity(uint64_t& device, uint64_t& inode) const override { return m_file->FileIdentity(device, inode); }
  int ReadError() const override { return m_error != 0 ? m_error : m_file->ReadError(); }

 private:
  std::unique_ptr<IAviByteSource> m_file;
  uint64_t m_badFrom;
  int m_error = 0;
};

// Offsets of the chunks of a movie list, from the first chunk to idx1 (the
// last offset; the file's length when there is none).
std::vector<size_t> ChunkOffsets(const std::string& bytes) {
  std::vector<size_t> offsets;
  size_t at = bytes.find("movi") + 4;
  while (at + 8 <= bytes.size() && bytes.compare(at, 4, "idx1") != 0) {
    offsets.push_back(at);
    const uint32_t size = FileU32(bytes, at + 4);
    at += 8 + size + (size & 1);
  }
  offsets.push_back(std::min(at, bytes.size()));
  return offsets;
}

// Renames every chunk with id from into to, in the movie list and in idx1.
void RenameChunks(std::string& bytes, const std::string& from, const std::string& to) {
  const std::vector<size_t> offsets = ChunkOffsets(bytes);
  for (size_t i = 0; i + 1 < offsets.size(); ++i) {
    if (bytes.compare(offsets[i], 4, from) == 0) bytes.replace(offsets[i], 4, to);
  }
  const size_t idx1 = offsets.back();
  for (size_t at = idx1 + 8; at + 16 <= bytes.size() && at < idx1 + 8 + FileU32(bytes, idx1 + 4); at += 16) {
    if (bytes.compare(at, 4, from) == 0) bytes.replace(at, 4, to);
  }
}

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
  // A header that ends early is no damage to rebuild: without a movie list
  // the repair is refused, so the report must not offer it.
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
    EXPECT_EQ(inspector.IsDamaged(), cut.repairable);
    const bool done = inspector.RepairBegin(repaired) && inspector.RepairCopyChunks() &&
                      inspector.RepairWriteIndex() && inspector.RepairFinish();
    ASSERT_EQ(done, cut.repairable) << inspector.ErrorText();
    if (!cut.repairable) {
      EXPECT_FALSE(inspector.ErrorText().empty());
      continue;
    }

    std::vector<AviIndexEntry> whole = WholeBefore(index, cut.length);
    // A block's sound cut off before its frames runs past the picture: left out.
    while (!whole.empty() && whole.back().chunkId == kAviAudioChunkId) whole.pop_back();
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
  ASSERT_TRUE(RepairMovie(original, folder.File("copy.avi"), inspector)) << inspector.ErrorText();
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
  ASSERT_TRUE(RepairMovie(original, folder.File("copy.avi"), inspector));
  CAviInspector check;
  ASSERT_EQ(check.Inspect(folder.File("copy.avi")), 1);
  EXPECT_EQ(check.GetTotalFrames(), 18u);
  EXPECT_EQ(check.GetVideoLength(), 18u);
  EXPECT_EQ(FileU32(ReadFileBytes(folder.File("copy.avi")), CAviHeaderImage::kAudioLengthOffset), 3u);
}

// A source without an avih chunk still gives an output whose header list
// starts with one, or nothing could read the output's header.
TEST(AviInspectorRepair, SourceWithoutAvihIsRebuiltWithOne) {
  CTempDir folder;
  const std::string original = folder.File("original.avi");
  ASSERT_FALSE(WriteStandInMovie(original, 2).empty());
  std::string bytes = ReadFileBytes(original);
  bytes.replace(24, 4, "xxxx");
  bytes.resize(ChunkOffsets(bytes).back());
  WriteFileBytes(original, bytes);
  CAviInspector inspector;
  ASSERT_TRUE(RepairMovie(original, folder.File("copy.avi"), inspector)) << inspector.ErrorText();
  const std::string copy = ReadFileBytes(folder.File("copy.avi"));
  EXPECT_EQ(copy.substr(20, 8), "hdrlavih");
  CAviInspector check;
  EXPECT_EQ(check.Inspect(folder.File("copy.avi")), 1);
  EXPECT_EQ(check.GetVideoCount(), 12);
  EXPECT_EQ(check.GetAudioCount(), 2);
}

// OpenDML index chunks inside the movie list are left out, not copied as frames.
TEST(AviInspectorRepair, IndexChunksAreNotCopied) {
  CTempDir folder;
  const std::string original = folder.File("original.avi");
  ASSERT_TRUE(WriteChunkLayout(original, "KIAJv"));
  CAviInspector inspector;
  ASSERT_TRUE(RepairMovie(original, folder.File("copy.avi"), inspector));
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

// A recording killed with SIGKILL after some sound blocks, written through
// the writer's own file (XviD and AC-3, one sound block and its frames at a
// time), is rebuilt with all its blocks but the last few: the file's buffer
// reaches the kernel every block, and SIGKILL keeps what the kernel has.
TEST(AviInspectorRepair, KilledRecordingIsRecovered) {
  constexpr int kBlocksBeforeKill = 24;
  constexpr int kMostBlocksLost = 4;
  struct Size {
    int width;
    int height;
  };
  for (const Size size : {Size{160, 120}, Size{640, 480}}) {
    SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
    CTempDir folder;
    const std::string path = folder.File("killed.avi");
    ASSERT_TRUE(RecordUntilKilled(path, kBlocksBeforeKill, size.width, size.height));

    CAviInspector inspector;
    EXPECT_EQ(inspector.Inspect(path), -1);
    EXPECT_TRUE(inspector.IsDamaged());
    const std::string repaired = folder.File("repaired.avi");
    ASSERT_TRUE(RepairMovie(path, repaired, inspector)) << inspector.ErrorText();
    EXPECT_GE(inspector.RepairedAudioChunks(), static_cast<uint32_t>(kBlocksBeforeKill - kMostBlocksLost));
    EXPECT_LE(inspector.RepairedAudioChunks(), static_cast<uint32_t>(kBlocksBeforeKill));
    EXPECT_GE(inspector.RepairedVideoChunks(),
              static_cast<uint32_t>((kBlocksBeforeKill - kMostBlocksLost) * 25 / 4));

    CAviInspector reader;
    ASSERT_TRUE(reader.OpenOwnMovie(repaired));
    EXPECT_EQ(ReadAllChunks(reader), static_cast<int>(reader.Index().size()));
    int exitCode = -1;
    EXPECT_TRUE(DecodeComplaints(repaired, &exitCode).empty());
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(ProbeStream(repaired, "v", "nb_read_packets"), static_cast<int>(inspector.RepairedVideoChunks()));
    EXPECT_EQ(ProbeStream(repaired, "a", "nb_frames"), static_cast<int>(inspector.RepairedAudioChunks()));
  }
}

// A recording killed after a block's sound chunk and before the block's
// frames (the writer's own XviD and AC-3 file, never closed, cut where the
// crash left it) is rebuilt without that sound, so its sound and picture end
// within one frame period of each other (beyond the last AC-3 frame, which
// the cut leaves short), and it decodes cleanly.
TEST(AviInspectorRepair, AKilledRecordingsSoundEndsWithItsPicture) {
  constexpr int kBlocks = 12;
  constexpr double kFramePeriod = 1001.0 / 25000.0;
  CTempDir folder;
  const std::string recording = folder.File("recording.avi");
  const std::string killed = folder.File("killed.avi");
  const int blocksOnDisk = WriteKilledAfterSound(recording, killed, kBlocks);
  ASSERT_GT(blocksOnDisk, 1);

  CAviInspector inspector;
  EXPECT_EQ(inspector.Inspect(killed), -1);
  EXPECT_TRUE(inspector.IsDamaged());
  const std::string repaired = folder.File("repaired.avi");
  ASSERT_TRUE(RepairMovie(killed, repaired, inspector)) << inspector.ErrorText();
  EXPECT_EQ(inspector.RepairedAudioChunks(), static_cast<uint32_t>(blocksOnDisk - 1));
  EXPECT_EQ(inspector.RepairDroppedSoundChunks(), 1u);
  EXPECT_EQ(inspector.RepairedVideoChunks(), static_cast<uint32_t>((blocksOnDisk - 1) * 25 / 4));

  // ffprobe's lengths of both streams, and the decoded lengths. The cut
  // leaves the sound's last AC-3 frame short, which the decoder completes
  // with silence: up to one AC-3 frame more than the recorded sound.
  const double kCutFrame = 1536.0 / 48000.0;
  const ProbedLengths probed = ProbeStreamLengths(repaired);
  EXPECT_NEAR(probed.soundSeconds, probed.pictureSeconds, kFramePeriod + kCutFrame);
  const CommandResult samples = RunCommand("ffmpeg -nostdin -v error -i " + ShellQuote(repaired) +
                                           " -map 0:a -f s16le -ac 2 -ar 48000 - 2>/dev/null | wc -c");
  const double decodedSound = std::atof(samples.output.c_str()) / 192000.0;
  const double picture = ProbeStream(repaired, "v", "nb_read_packets") * kFramePeriod;
  EXPECT_NEAR(decodedSound, picture, kFramePeriod + kCutFrame);
  int exitCode = -1;
  EXPECT_TRUE(DecodeComplaints(repaired, &exitCode).empty());
  EXPECT_EQ(exitCode, 0);
}

// A drive that fails mid-file is not the end of the file: the repair says
// so in Korean instead of reporting a truncated copy as repaired, and the
// original stays as it was.
TEST(AviInspectorRepair, ReadErrorFailsTheRepair) {
  CTempDir folder;
  const std::string original = folder.File("original.avi");
  const std::vector<AviIndexEntry> index = WriteStandInMovie(original, 6);
  ASSERT_FALSE(index.empty());
  const std::string before = ReadFileBytes(original);
  const uint64_t badFrom = CAviHeaderImage::kBytes + index[index.size() / 2].offset;
  CAviInspector inspector;
  inspector.SetSourceOpener([badFrom](const std::string& path) -> std::unique_ptr<IAviByteSource> {
    std::unique_ptr<IAviByteSource> file = CAviFileSource::Open(path);
    if (!file) return nullptr;
    return std::make_unique<CFailingSource>(std::move(file), badFrom);
  });
  EXPECT_EQ(inspector.Inspect(original), -1);
  EXPECT_NE(inspector.ErrorText().find("파일을 읽는 중에 오류가 났습니다"), std::string::npos) << inspector.ErrorText();

  const std::string repaired = folder.File("repaired.avi");
  ASSERT_TRUE(inspector.RepairBegin(repaired)) << inspector.ErrorText();
  EXPECT_FALSE(inspector.RepairCopyChunks());
  EXPECT_NE(inspector.ErrorText().find("원본 파일을 읽지 못해"), std::string::npos) << inspector.ErrorText();
  EXPECT_NE(inspector.ErrorText().find(std::strerror(EIO)), std::string::npos);
  inspector.RepairWriteIndex();
  EXPECT_FALSE(inspector.RepairFinish());
  EXPECT_NE(inspector.ErrorText().find("원본 파일을 읽지 못해"), std::string::npos) << inspector.ErrorText();
  EXPECT_GT(inspector.RepairedVideoChunks(), 0u);  // what was read before the error is kept
  EXPECT_EQ(ReadFileBytes(original), before);
}

// A rebuilt movie without a single chunk is no repair.
TEST(AviInspectorRepair, NothingToCopyFailsTheRepair) {
  struct Case {
    const char* name;
    const char* layout;  // chunks as WriteChunkLayout lays them
    std::function<void(std::string&)> damage;
  };
  const auto cutIndex = [](std::string& bytes) { bytes.resize(ChunkOffsets(bytes).back()); };
  const Case cases[] = {
      {"empty movie list", "", cutIndex},
      {"index chunks only", "IJI", cutIndex},
      {"chunks of another stream only",
       "vA",
       [&](std::string& bytes) {
         RenameChunks(bytes, "00dc", "02tx");
         RenameChunks(bytes, "01wb", "03tx");
         cutIndex(bytes);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CTempDir folder;
    const std::string original = folder.File("original.avi");
    ASSERT_TRUE(WriteChunkLayout(original, c.layout));
    std::string bytes = ReadFileBytes(original);
    c.damage(bytes);
    WriteFileBytes(original, bytes);
    CAviInspector inspector;
    EXPECT_EQ(inspector.Inspect(original), -1);
    EXPECT_TRUE(inspector.IsDamaged());
    ASSERT_TRUE(inspector.RepairBegin(folder.File("repaired.avi")));
    EXPECT_FALSE(inspector.RepairCopyChunks());
    inspector.RepairWriteIndex();
    EXPECT_FALSE(inspector.RepairFinish());
    EXPECT_NE(inspector.ErrorText().find("복구할 영상이나 음성 블록을 찾지 못했습니다"), std::string::npos)
        << inspector.ErrorText();
  }
}

// Movies whose chunks carry other stream numbers or types ("00wb" and
// "01dc" when the sound stream comes first, "00db" for uncompressed
// pictures) are counted chunk by chunk, and chunks of further streams are
// skipped whole, never searched into; the repair copies every whole chunk of
// the two streams under the suite's ids.
TEST(AviInspectorRepair, ChunksOfOtherStreamNumbersAreCountedAndCopied) {
  struct Case {
    const char* name;
    std::function<bool(const std::string& path)> make;
    int videos;
    int sounds;
    int soundsRepaired;  // less the sound after the last frame that runs past the picture
  };
  const Case cases[] = {
      {"ffmpeg, sound first",
       [](const std::string& path) {
         return RunCommand("ffmpeg -nostdin -v error -f lavfi -i testsrc=size=160x120:rate=25 -f lavfi -i "
                           "sine=frequency=440:sample_rate=48000 -t 1 -map 1:a -map 0:v -c:v mpeg4 -vtag XVID -g 10 "
                           "-c:a ac3 -ac 2 -b:a 192k " +
                           ShellQuote(path))
                    .exitCode == 0;
       },
       // Its last AC-3 frame, after the last picture, lies mostly past it.
       25, 32, 31},
      {"uncompressed picture chunks",
       [](const std::string& path) {
         if (WriteStandInMovie(path, 3, 4).empty()) return false;
         std::string bytes = ReadFileBytes(path);
         RenameChunks(bytes, "00dc", "00db");
         WriteFileBytes(path, bytes);
         return true;
       },
       // Four pictures a block: the last block's sound runs past them.
       12, 3, 2},
      {"a text stream whose chunks hold chunk ids",
       [](const std::string& path) {
         // Text whose words look like the chunks of the two streams.
         std::string text;
         while (text.size() < 400) text += std::string("00dc\x10\0\0\0" "01wb\x08\0\0\0", 16);
         CAviWriter writer(Rgb24Format(64, 48), 40000, 25000, StandInCodecs());
         const std::vector<uint8_t> frame(3001, 1);
         const std::vector<uint8_t> sound(12000, 2);
         if (!writer.OpenFile(path)) return false;
         for (int i = 0; i < 3; ++i) {
           writer.WriteCompressedFrame(frame.data(), 3001, kAviIndexKeyFrame);
           writer.WriteChunk("02tx", static_cast<uint32_t>(text.size()),
                             reinterpret_cast<const uint8_t*>(text.data()), 0);
           writer.WriteEncodedAudio(sound.data(), 12000);
         }
         return writer.Close();
       },
       3, 3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CTempDir folder;
    const std::string original = folder.File("original.avi");
    ASSERT_TRUE(c.make(original));
    CAviInspector whole;
    EXPECT_EQ(whole.Inspect(original), 1);
    EXPECT_EQ(whole.GetVideoCount(), c.videos);
    EXPECT_EQ(whole.GetAudioCount(), c.sounds);

    // The same movie without its index.
    std::string bytes = ReadFileBytes(original);
    bytes.resize(ChunkOffsets(bytes).back());
    const std::string damaged = folder.File("damaged.avi");
    WriteFileBytes(damaged, bytes);
    CAviInspector inspector;
    EXPECT_EQ(inspector.Inspect(damaged), -1);
    EXPECT_TRUE(inspector.IsDamaged());
    const std::string repaired = folder.File("repaired.avi");
    ASSERT_TRUE(RepairMovie(damaged, repaired, inspector)) << inspector.ErrorText();
    EXPECT_EQ(inspector.RepairedVideoChunks(), static_cast<uint32_t>(c.videos));
    EXPECT_EQ(inspector.RepairedAudioChunks(), static_cast<uint32_t>(c.soundsRepaired));
    EXPECT_EQ(inspector.RepairDroppedSoundChunks(), static_cast<uint32_t>(c.sounds - c.soundsRepaired));
    CAviInspector check;
    EXPECT_EQ(check.Inspect(repaired), 1);
    EXPECT_EQ(check.GetVideoCount(), c.videos);
    EXPECT_EQ(check.GetAudioCount(), c.soundsRepaired);
    EXPECT_EQ(ProbeStream(repaired, "v", "nb_read_packets"), c.videos);
  }
}
