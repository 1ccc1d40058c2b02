// The bytes of the movies CAviWriter writes: the header region after Close,
// the chunks with their pad bytes, idx1 and the JUNK tail.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "media/avi_writer.h"
#include "media/tong_avi_writer.h"
#include "tests/media/avi_writer_stand_ins.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;
// 160 x 120 x 3 = 57600 bytes, one raw frame. The JUNK tail holds two of them.
constexpr uint32_t kFrameBytes = kWidth * kHeight * 3;

BitmapInfoHeader InputFormat() { return Rgb24Format(kWidth, kHeight); }

// Byte i is seed + 7i wrapped to 8 bits, so frames with different seeds differ and can be told
// apart in the tail.
std::vector<uint8_t> Frame(uint8_t seed) {
  std::vector<uint8_t> frame(kFrameBytes);
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint8_t>(seed + i * 7);
  return frame;
}

// Each 4-byte group (one 16-bit stereo sample frame) holds the value i / 4 + 1, wrapped to 8 bits.
std::vector<uint8_t> PcmBlock(uint32_t bytes = 48000) {
  std::vector<uint8_t> block(bytes);
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i / 4 + 1);
  return block;
}

// A field of the header and the value it must hold.
struct Field {
  uint32_t offset;
  std::variant<const char*, uint32_t, uint16_t> value;
};

void ExpectFields(const std::string& file, const std::vector<Field>& fields) {
  for (const Field& field : fields) {
    SCOPED_TRACE("offset " + std::to_string(field.offset));
    if (const auto* text = std::get_if<const char*>(&field.value)) {
      // Only four bytes are compared, so a text value is checked as a FourCC.
      EXPECT_EQ(file.substr(field.offset, 4), std::string(*text, 4));
    } else if (const auto* u32 = std::get_if<uint32_t>(&field.value)) {
      EXPECT_EQ(FileU32(file, field.offset), *u32);
    } else {
      EXPECT_EQ(FileU16(file, field.offset), std::get<uint16_t>(field.value));
    }
  }
}

// The INFO list behind the ISFT chunk header: the text zero-filled to the
// 44 bytes of ISFT data, then a JUNK chunk of 20 zero bytes to the list's end.
std::string InfoRoom(const std::string& text) {
  std::string room(44, '\0');
  room.replace(0, text.size(), text);
  // 44 + 8 + 20 = 72 bytes, the region from offset 358 to 430. With "INFO" and the ISFT head this
  // makes the list size of 84 held at offset 342.
  return room + std::string("JUNK\x14\0\0\0", 8) + std::string(20, '\0');
}

// U and H fix the variant alternative, since a bare int literal does not pick between uint32_t and
// uint16_t.
uint32_t U(uint32_t value) { return value; }
uint16_t H(uint16_t value) { return value; }

// The chunks after "movi" as the file holds them.
struct Chunk {
  std::string id;
  uint32_t offset;  // from the "movi" type
  uint32_t size;
  std::string data;
};

// Walks the movie list from offset 4, just after the "movi" type at file offset 438. Each chunk
// takes 8 + size bytes, plus one pad byte when size is odd. The walk must end exactly at the list
// size read at file offset 434.
std::vector<Chunk> MovieChunks(const std::string& file) {
  std::vector<Chunk> chunks;
  const uint32_t movieListSize = FileU32(file, 434);
  uint32_t offset = 4;
  while (offset < movieListSize) {
    const size_t at = 438 + offset;
    Chunk chunk{file.substr(at, 4), offset, FileU32(file, at + 4), ""};
    chunk.data = file.substr(at + 8, chunk.size);
    chunks.push_back(chunk);
    offset += 8 + chunk.size + (chunk.size & 1);
  }
  EXPECT_EQ(offset, movieListSize);
  return chunks;
}

std::vector<AviIndexEntry> FileIndex(const std::string& file) {
  // The list data starts at 438, so idx1 sits right after it at 438 + list size. Each 16-byte
  // entry holds id, flags, offset and size, in that order.
  const size_t at = 438 + FileU32(file, 434);
  EXPECT_EQ(file.substr(at, 4), "idx1");
  std::vector<AviIndexEntry> entries;
  const uint32_t size = FileU32(file, at + 4);
  for (uint32_t i = 0; i < size / 16; ++i) {
    const size_t e = at + 8 + i * 16;
    entries.push_back({FileU32(file, e), FileU32(file, e + 4), FileU32(file, e + 8), FileU32(file, e + 12)});
  }
  return entries;
}

// The file written into a folder by a writer after steps.
template <typename Steps>
std::string WriteMovie(const AviCodecSet& codecs, Steps steps) {
  CTempDir folder;
  // Writes to a real file in a temporary folder and reads it back only after Close has patched the
  // header.
  CAviWriter writer(InputFormat(), 40000, 25000, codecs);
  EXPECT_TRUE(writer.OpenFile(folder.File("movie.avi")));
  steps(writer);
  // Close also writes the index when steps did not.
  EXPECT_TRUE(writer.Close());
  EXPECT_FALSE(writer.HasError()) << writer.ErrorText();
  return ReadFileBytes(folder.File("movie.avi"));
}

}  // namespace

TEST(AviWriterLayout, ClosedHeaderHoldsTheFinalValues) {
  StandInVideoScript video;
  // The compressor's chunk sizes for the three frames in turn; 3001 and 1 are odd and each gets a
  // pad byte.
  video.sizes = {3001, 100, 1};
  const std::vector<uint8_t> block = PcmBlock();
  const std::string file = WriteMovie(StandInCodecs(video), [&](CAviWriter& writer) {
    for (uint8_t i = 0; i < 3; ++i) {
      const std::vector<uint8_t> frame = Frame(i);
      ASSERT_TRUE(writer.WriteVideoFrame(frame.data(), kFrameBytes));
      if (i < 2) {
        ASSERT_TRUE(writer.WriteAudioBlock(block.data(), 48000));
      }
    }
    ASSERT_TRUE(writer.WriteIndex());
  });
  // 4 + (8 + 3002) + (8 + 100) + (8 + 2) + 2 x (8 + 12000)
  const uint32_t movieListSize = 27148;
  // The header through "movi" is 442 bytes, and the list size already counts "movi", hence minus
  // 4. After it come idx1's head, five 16-byte entries, the JUNK head and two raw frames.
  ASSERT_EQ(file.size(), 442 + (movieListSize - 4) + 8 + 5 * 16 + 8 + 2 * kFrameBytes);
  // Derived values: the hdrl size of 410 runs from 20 to 430, and 3 frames appear at 48, 140 and
  // 334. Flags 0x30 are the has-index and must-use-index bits. The video rate is 25000/1001, and
  // the sound length is 2 chunks at 48000 bytes a second, one 12000-byte chunk per 0.25 s. Wave
  // tag 0x2000 is AC-3.
  ExpectFields(file, {
      {0, "RIFF"}, {4, U(static_cast<uint32_t>(file.size() - 8))}, {8, "AVI "},
      {12, "LIST"}, {16, U(410)}, {20, "hdrl"}, {24, "avih"}, {28, U(56)},
      {32, U(40000)}, {36, U(0)}, {40, U(0)}, {44, U(0x30)}, {48, U(3)}, {52, U(0)}, {56, U(2)},
      {60, U(14054)}, {64, U(kWidth)}, {68, U(kHeight)}, {72, U(0)}, {76, U(0)}, {80, U(0)}, {84, U(0)},
      {88, "LIST"}, {92, U(116)}, {96, "strl"}, {100, "strh"}, {104, U(56)},
      {108, "vids"}, {112, "XVID"}, {116, U(0)}, {120, H(0)}, {122, H(0)}, {124, U(0)}, {128, U(1001)},
      {132, U(25000)}, {136, U(0)}, {140, U(3)}, {144, U(14054)}, {148, U(0)}, {152, U(0)},
      {156, H(0)}, {158, H(0)}, {160, H(kWidth)}, {162, H(kHeight)},
      {164, "strf"}, {168, U(40)},
      {212, "LIST"}, {216, U(94)}, {220, "strl"}, {224, "strh"}, {228, U(56)},
      {232, "auds"}, {236, U(0)}, {240, U(0)}, {244, H(0)}, {246, H(0)}, {248, U(0)}, {252, U(1536)},
      {256, U(48000)}, {260, U(0)}, {264, U(2)}, {268, U(0)}, {272, U(0)}, {276, U(1536)},
      {280, U(0)}, {284, U(0)},
      {288, "strf"}, {292, U(18)}, {296, H(0x2000)}, {298, H(2)}, {300, U(48000)}, {304, U(48000)},
      {308, H(1536)}, {310, H(0)}, {312, H(0)},
      {314, "LIST"}, {318, U(16)}, {322, "odml"}, {326, "dmlh"}, {330, U(4)}, {334, U(3)},
      {338, "LIST"}, {342, U(84)}, {346, "INFO"}, {350, "ISFT"}, {354, U(44)},
      {430, "LIST"}, {434, U(movieListSize)}, {438, "movi"},
  });
  const auto format = StandInCompressedFormat(InputFormat()).ToBytes();
  // The 40-byte video format at 172 is the compressor's output format, not the RGB input.
  EXPECT_EQ(file.substr(172, 40), std::string(format.begin(), format.end()));
  EXPECT_EQ(file.substr(358, 72), InfoRoom("Orvanta 1.0 Video Maker Movie File (AVI)"));
}

TEST(AviWriterLayout, OpenFileHoldsTheProvisionalHeader) {
  struct Case {
    bool tong;
    std::string text;
  };
  // Each writer kind writes its own stamp into the INFO room when the file is opened.
  for (const Case& c : {Case{false, "Quillmar 1.0 movie recorder."},
                        Case{true, "Orvanta 1.0 Video Maker Movie File (AVI)"}}) {
    SCOPED_TRACE(c.text);
    auto state = std::make_shared<CMemoryAviSink::State>();
    std::unique_ptr<CAviWriter> writer;
    if (c.tong) {
      writer = std::make_unique<CTongAviWriter>(kWidth, kHeight, 40000, 25000, StandInCodecs());
    } else {
      writer = std::make_unique<CAviWriter>(InputFormat(), 40000, 25000, StandInCodecs());
    }
    // The shared state keeps the bytes readable after the writer and its sink are destroyed.
    ASSERT_TRUE(writer->OpenSink(std::make_unique<CMemoryAviSink>(state)));
    const std::vector<uint8_t> block = PcmBlock();
    ASSERT_TRUE(writer->WriteAudioBlock(block.data(), 48000));
    const std::string& file = state->bytes;
    // Before Close the sizes and counts are zero, apart from the hdrl size of 72. The first sound
    // chunk already sits at 442 with its 12000 bytes.
    ExpectFields(file, {{4, U(0)}, {16, U(72)}, {48, U(0)}, {140, U(0)}, {264, U(0)}, {334, U(0)},
                        {354, U(0)}, {434, U(0)}, {438, "movi"}, {442, "01wb"}, {446, U(12000)}});
    EXPECT_EQ(file.substr(358, 72), InfoRoom(c.text));
    writer.reset();  // never closed: the provisional header stays
    EXPECT_EQ(FileU32(file, 434), 0u);
  }
}

TEST(AviWriterLayout, ChunksArePaddedAndIndexedFromTheMovieListType) {
  StandInVideoScript video;
  // One odd-sized first chunk of 3001 bytes, padded to 3002.
  video.sizes = {3001};
  const std::vector<uint8_t> block = PcmBlock();
  const std::vector<uint8_t> frame = Frame(9);
  const uint8_t placeholder = 0xAB;
  const std::string copied(1001, 'k');
  const std::string file = WriteMovie(StandInCodecs(video), [&](CAviWriter& writer) {
    ASSERT_TRUE(writer.WriteAudioBlock(block.data(), 48000));
    ASSERT_TRUE(writer.WriteVideoFrame(frame.data(), kFrameBytes));
    // Flags 0 mark the one-byte chunk as no key frame, while 0x10 on the copied chunk keeps it a
    // key frame.
    ASSERT_TRUE(writer.WriteCompressedFrame(&placeholder, 1, 0));
    ASSERT_TRUE(writer.WriteChunk("00dc", 1001, reinterpret_cast<const uint8_t*>(copied.data()), 0x10));
    ASSERT_TRUE(writer.WriteChunk("00dc", 3, reinterpret_cast<const uint8_t*>("abc"), 0));
    ASSERT_TRUE(writer.WriteEncodedAudio(reinterpret_cast<const uint8_t*>("xyz"), 3));
    ASSERT_TRUE(writer.WriteChunk("01wb", 2, reinterpret_cast<const uint8_t*>("pq"), 0));
    // Every 00dc write counts as a frame and every 01wb write as a sound chunk, whichever call
    // made it: 4 frames and 3 sound chunks.
    EXPECT_EQ(writer.VideoFrames(), 4u);
    EXPECT_EQ(writer.AudioChunks(), 3u);
  });

  const std::vector<Chunk> chunks = MovieChunks(file);
  const std::vector<AviIndexEntry> index = FileIndex(file);
  struct Expected {
    const char* id;
    uint32_t offset;
    uint32_t size;
    uint32_t flags;
  };
  // Offsets from the "movi" type: 4 + 8 + 12000 = 12012; + 8 + 3002 = 15022; + 8 + 2 = 15032; + 8
  // + 1002 = 16042; + 8 + 4 = 16054; + 8 + 4 = 16066; + 8 + 2 = 16076, the list size.
  const std::vector<Expected> expected = {
      {"01wb", 4, 12000, 0x10},      // first chunk: offset 4
      {"00dc", 12012, 3001, 0x10},   // the stand-in's first frame is a key frame
      {"00dc", 15022, 1, 0},         // placeholder, padded to 2
      {"00dc", 15032, 1001, 0x10},   // a copied key frame stays one
      {"00dc", 16042, 3, 0},
      {"01wb", 16054, 3, 0x10},
      {"01wb", 16066, 2, 0x10},      // sound chunks always carry 0x10
  };
  ASSERT_EQ(chunks.size(), expected.size());
  ASSERT_EQ(index.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(chunks[i].id, expected[i].id);
    EXPECT_EQ(chunks[i].offset, expected[i].offset);
    EXPECT_EQ(chunks[i].size, expected[i].size);
    EXPECT_EQ(index[i], (AviIndexEntry{AviFourCC(expected[i].id), expected[i].flags, expected[i].offset,
                                        expected[i].size}));
    // The pad byte after an odd-sized chunk must be zero.
    if (chunks[i].size & 1) {
      EXPECT_EQ(file.at(438 + chunks[i].offset + 8 + chunks[i].size), '\0');
    }
  }
  EXPECT_EQ(chunks[2].data, std::string(1, '\xAB'));
  EXPECT_EQ(chunks[3].data, copied);
  EXPECT_EQ(FileU32(file, 434), 16076u);
  // The header lengths follow the counts: 4 frames and 3 sound chunks.
  EXPECT_EQ(FileU32(file, 140), 4u);
  EXPECT_EQ(FileU32(file, 264), 3u);
}

TEST(AviWriterLayout, JunkTailHoldsFirstAndLastFrameOrZeros) {
  // With no chunk at all, an idx1 of size 0 follows "movi" at 442, and the JUNK tail at 450 holds
  // two frames of zeros.
  const std::string empty = WriteMovie(StandInCodecs(), [](CAviWriter& writer) { writer.WriteIndex(); });
  size_t junk = 442 + 8;  // empty movie list, empty idx1
  ASSERT_EQ(empty.substr(442, 8), std::string("idx1\0\0\0\0", 8));
  EXPECT_EQ(empty.substr(junk, 4), "JUNK");
  EXPECT_EQ(FileU32(empty, junk + 4), 2 * kFrameBytes);
  EXPECT_EQ(empty.substr(junk + 8), std::string(2 * kFrameBytes, '\0'));
  // The RIFF size still covers the whole file.
  EXPECT_EQ(FileU32(empty, 4), empty.size() - 8);

  const std::vector<uint8_t> first = Frame(1), last = Frame(2);
  // Of three raw frames, the tail keeps the first and the last; the middle frame is not kept.
  const std::string file = WriteMovie(StandInCodecs(), [&](CAviWriter& writer) {
    writer.WriteVideoFrame(first.data(), kFrameBytes);
    writer.WriteVideoFrame(Frame(5).data(), kFrameBytes);
    writer.WriteVideoFrame(last.data(), kFrameBytes);
  });
  const std::string tail = file.substr(file.size() - 2 * kFrameBytes);
  EXPECT_EQ(file.substr(file.size() - 2 * kFrameBytes - 8, 4), "JUNK");
  EXPECT_EQ(tail.substr(0, kFrameBytes), std::string(first.begin(), first.end()));
  EXPECT_EQ(tail.substr(kFrameBytes), std::string(last.begin(), last.end()));
}

// The tail follows the frames the file holds: a frame the compressor refuses
// leaves it, a chunk compressed by the caller overwrites only its start (its
// own bytes), and a raw frame after that replaces all of it.
TEST(AviWriterLayout, JunkTailFollowsTheFramesWritten) {
  constexpr uint32_t kRefused = 100'000'000;  // more than the writer's chunk buffer
  const std::vector<uint8_t> a = Frame(1), b = Frame(2);
  const std::string chunk(100, '\x5C');
  // A 100-byte key-frame chunk handed over already compressed.
  const auto compressed = [&](CAviWriter& writer) {
    EXPECT_TRUE(writer.WriteCompressedFrame(reinterpret_cast<const uint8_t*>(chunk.data()), 100, 0x10));
  };
  // Returns a step that writes the frame raw and expects the given result. The frame is captured
  // by reference, and a and b outlive every step.
  const auto raw = [](const std::vector<uint8_t>& frame, bool written) {
    return [&frame, written](CAviWriter& writer) { EXPECT_EQ(writer.WriteVideoFrame(frame.data(), kFrameBytes), written); };
  };
  const std::string frameA(a.begin(), a.end()), frameB(b.begin(), b.end());
  // A compressed chunk before any raw frame lands on the zero-filled first slot; written over
  // frame A, it replaces only A's first 100 bytes.
  const std::string chunkThenZeros = chunk + std::string(kFrameBytes - 100, '\0');
  const std::string chunkOverA = chunk + frameA.substr(100);
  struct Case {
    const char* name;
    std::deque<uint32_t> sizes;  // the compressor's chunk sizes, frame after frame
    std::vector<std::function<void(CAviWriter&)>> steps;
    std::string first, last;
  };
  // first and last are the two tail slots expected after each sequence. For example, a refused
  // first frame leaves B in both slots.
  const std::vector<Case> cases = {
      {"refused frame leaves the last", {3001, kRefused}, {raw(a, true), raw(b, false)}, frameA, frameA},
      {"refused first frame is not the first", {kRefused, 3001}, {raw(a, false), raw(b, true)}, frameB, frameB},
      {"compressed chunk over a raw frame", {3001}, {raw(a, true), compressed}, frameA, chunkOverA},
      {"raw frame after a compressed chunk", {3001}, {compressed, raw(a, true)}, chunkThenZeros, frameA},
      {"raw, compressed, raw", {3001}, {raw(a, true), compressed, raw(b, true)}, frameA, frameB},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    StandInVideoScript video;
    video.sizes = test.sizes;
    const std::string file = WriteMovie(StandInCodecs(video), [&](CAviWriter& writer) {
      for (const auto& step : test.steps) step(writer);
    });
    // Makes sure the file is long enough for the tail and JUNK head read below.
    ASSERT_GT(file.size(), 2 * kFrameBytes + 8);
    const std::string tail = file.substr(file.size() - 2 * kFrameBytes);
    EXPECT_EQ(file.substr(file.size() - 2 * kFrameBytes - 8, 4), "JUNK");
    EXPECT_TRUE(tail.substr(0, kFrameBytes) == test.first);
    EXPECT_TRUE(tail.substr(kFrameBytes) == test.last);
  }
}

TEST(AviWriterLayout, CloseWithoutWriteIndexStillWritesTheIndex) {
  const std::vector<uint8_t> block = PcmBlock();
  const std::string file = WriteMovie(StandInCodecs(), [&](CAviWriter& writer) {
    writer.WriteAudioBlock(block.data(), 48000);
  });
  const std::vector<AviIndexEntry> index = FileIndex(file);
  ASSERT_EQ(index.size(), 1u);
  // Close wrote idx1 itself: one sound entry flagged 0x10, at offset 4, of 12000 bytes.
  EXPECT_EQ(index[0], (AviIndexEntry{kAviAudioChunkId, 0x10, 4, 12000}));
  // JUNK follows at 442 + 12008 + 8 + 16 = 12474.
  EXPECT_EQ(file.substr(442 + 12008 + 8 + 16, 4), "JUNK");
}

TEST(AviWriterLayout, NoChunkAfterTheIndex) {
  const std::vector<uint8_t> block = PcmBlock();
  const std::string file = WriteMovie(StandInCodecs(), [&](CAviWriter& writer) {
    ASSERT_TRUE(writer.WriteIndex());
    // After WriteIndex, chunk writes and a second WriteIndex are refused, leaving the list at 4
    // bytes and the sound length at 0.
    EXPECT_FALSE(writer.WriteAudioBlock(block.data(), 48000));
    EXPECT_FALSE(writer.WriteIndex());
  });
  EXPECT_EQ(FileU32(file, 434), 4u);
  EXPECT_EQ(FileU32(file, 264), 0u);
}

// Every sound chunk leaves the file's buffer for the kernel at once: what
// another reader (or a repair after a kill) sees of the open file ends with
// the last sound chunk written.
TEST(AviWriterLayout, EachSoundChunkReachesTheFileAtOnce) {
  CTempDir folder;
  const std::string path = folder.File("movie.avi");
  CAviWriter writer(InputFormat(), 40000, 25000, StandInCodecs());
  ASSERT_TRUE(writer.OpenFile(path));
  const std::vector<uint8_t> block = PcmBlock();
  const std::vector<uint8_t> frame = Frame(1);
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(writer.WriteAudioBlock(block.data(), 48000));
    const std::string file = ReadFileBytes(path);
    // kBytes - 4 + MovieListSize() is where the movie list ends, so the file on disk holds every
    // chunk written so far. From round 2 on, the six frames written since the previous block reach
    // the file together with the new block.
    EXPECT_EQ(file.size(), CAviHeaderImage::kBytes + writer.MovieListSize() - 4);
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(writer.WriteVideoFrame(frame.data(), kFrameBytes));
  }
  EXPECT_TRUE(writer.Close());
}
