// The web movie header and record walker: header words, records with odd
// payload sizes, unknown type words, a file cut short, a record past word 1
// and a source that grows while it is walked.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "media/little_endian.h"
#include "media/qmv_format.h"
#include "media/qmv_walker.h"

namespace {

// Memory whose visible length can be cut and grown, as a download that is
// still arriving.
class CGrowingSource : public IAviByteSource {
 public:
  // Starts with every byte visible; Show moves the visible end, like a file that is still
  // downloading.
  explicit CGrowingSource(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)), m_visible(m_bytes.size()) {}
  void Show(std::uint64_t visible) { m_visible = visible; }
  // A read that reaches past the visible end fails and is counted. Tests expect that count to stay
  // 0, so the walker must check lengths before it reads.
  bool ReadAt(std::uint64_t offset, void* data, std::size_t size) override {
    if (offset + size > m_visible) {
      ++m_outsideReads;
      return false;
    }
    std::memcpy(data, m_bytes.data() + offset, size);
    return true;
  }
  std::uint64_t Length() const override { return m_visible; }
  // Always reports no file identity.
  bool FileIdentity(std::uint64_t&, std::uint64_t&) const override { return false; }
  int OutsideReads() const { return m_outsideReads; }

 private:
  std::vector<std::uint8_t> m_bytes;
  std::uint64_t m_visible;
  int m_outsideReads = 0;
};

void AppendWord(std::vector<std::uint8_t>& bytes, std::uint32_t word) {
  std::uint8_t le[4];
  // Words are stored little-endian.
  PutLe32(le, word);
  bytes.insert(bytes.end(), le, le + 4);
}

// One record to build. Flags are written only for video records, and the length only for sound and
// video records.
struct Rec {
  std::uint32_t type;
  std::uint32_t flags;
  std::uint32_t length;
};

// A file of the records (payload bytes numbered) with word 1 set to its length.
std::vector<std::uint8_t> MakeQmv(const std::vector<Rec>& records, bool patchLength = true) {
  QmvHeader header;
  header.microSecPerFrame = 40000;
  header.width = 160;
  header.height = 120;
  const auto head = EncodeQmvHeader(header);
  std::vector<std::uint8_t> bytes(head.begin(), head.end());
  for (const Rec& r : records) {
    AppendWord(bytes, r.type);
    if (r.type == kQmvVideoRecord) AppendWord(bytes, r.flags);
    if (r.type == kQmvSoundRecord || r.type == kQmvVideoRecord) AppendWord(bytes, r.length);
    // Payload byte i is i cut to 8 bits. Bytes are appended for every type, so tests give the
    // other types length 0.
    for (std::uint32_t i = 0; i < r.length; ++i) bytes.push_back(static_cast<std::uint8_t>(i));
  }
  // Word 1 is the first four bytes of the file, and here it is set to the full file length.
  if (patchLength) PutLe32(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  return bytes;
}

TEST(QmvFormat, HeaderWordsRoundTripAndMagicIsChecked) {
  // The fields in order give the header words: offset 4 holds the magic and offset 12 holds the
  // width.
  const QmvHeader header{1234, kQmvMagic, 33367, 640, 480, 10, 7, 3};
  const auto bytes = EncodeQmvHeader(header);
  EXPECT_EQ(GetLe32(bytes.data() + 4), 2140917u);
  EXPECT_EQ(GetLe32(bytes.data() + 12), 640u);
  const auto decoded = DecodeQmvHeader(bytes);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(*decoded, header);

  auto wrong = bytes;
  // A header with one flipped bit of the magic must not decode, and neither must one a byte short
  // of 32.
  wrong[4] ^= 1;
  EXPECT_FALSE(DecodeQmvHeader(wrong).has_value());
  EXPECT_FALSE(DecodeQmvHeader(std::span(bytes).first(31)).has_value());
}

TEST(QmvWalker, WalksRecordsWithOddPayloadsAndSkipsUnknownWords) {
  // Type 7 is no record: its word alone is passed over.
  const std::vector<Rec> records = {{1, 0, 5}, {2, 16, 3}, {7, 0, 0}, {2, 0, 0}, {1, 0, 1}, {2, 0, 9}};
  CGrowingSource source(MakeQmv(records));
  const auto header = DecodeQmvHeader(MakeQmv(records));
  ASSERT_TRUE(header.has_value());
  CQmvWalker walker(*header);
  // The header is 32 bytes. A sound record's head is 8 bytes (type and length) and a video
  // record's head is 12 (type, flags and length). So the first payload starts at 40, the second
  // record's head at 45, and its payload at 57.
  std::uint64_t expectedPayload = kQmvHeaderBytes;
  for (const Rec& r : records) {
    if (r.type != kQmvSoundRecord && r.type != kQmvVideoRecord) {
      expectedPayload += 4;
      continue;
    }
    expectedPayload += r.type == kQmvSoundRecord ? 8 : 12;
    ASSERT_EQ(walker.Next(source), EQmvStep::kRecord);
    EXPECT_EQ(walker.Record().type, r.type);
    EXPECT_EQ(walker.Record().flags, r.flags);
    EXPECT_EQ(walker.Record().length, r.length);
    EXPECT_EQ(walker.Record().payloadOffset, expectedPayload);
    expectedPayload += r.length;
  }
  EXPECT_EQ(walker.Next(source), EQmvStep::kEnd);
  // Type 1 records count as sound and type 2 records as video.
  EXPECT_EQ(walker.SoundRecords(), 2u);
  EXPECT_EQ(walker.VideoRecords(), 3u);
  EXPECT_EQ(source.OutsideReads(), 0);
}

TEST(QmvWalker, StopsAtTheEndOfTheFileOrOfWordOne) {
  const std::vector<Rec> records = {{1, 0, 5}, {2, 16, 3}};
  const std::vector<std::uint8_t> whole = MakeQmv(records);
  // A 32-byte header, an 8-byte first head and a 5-byte payload put the second record at 45 and
  // make the file 60 bytes long.
  const std::uint64_t firstEnd = 32 + 8 + 5;
  struct Case {
    const char* what;
    std::uint32_t wordOne;
    std::uint64_t visible;
    EQmvStep second;
  };
  // Showing 51 or 59 bytes asks for more. A word 1 of 59 ends the file inside the second payload,
  // which is damage. A word 1 of 45 ends the walk cleanly. A word 1 of 0 leaves the length
  // unknown, so a cut file asks for more.
  const Case cases[] = {
      {"cut inside the second record's head", static_cast<std::uint32_t>(whole.size()), firstEnd + 6,
       EQmvStep::kNeedMore},
      {"cut inside the second payload", static_cast<std::uint32_t>(whole.size()), whole.size() - 1,
       EQmvStep::kNeedMore},
      {"word 1 inside the second payload", static_cast<std::uint32_t>(whole.size() - 1), whole.size(),
       EQmvStep::kDamaged},
      {"word 1 ends after the first record", static_cast<std::uint32_t>(firstEnd), whole.size(), EQmvStep::kEnd},
      {"unfinished file (word 1 is 0) cut short", 0, whole.size() - 2, EQmvStep::kNeedMore},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> bytes = whole;
    PutLe32(bytes.data(), c.wordOne);
    CGrowingSource source(bytes);
    source.Show(c.visible);
    CQmvWalker walker(*DecodeQmvHeader(bytes));
    ASSERT_EQ(walker.Next(source), EQmvStep::kRecord);
    EXPECT_EQ(walker.Next(source), c.second);
    // Whatever the outcome, the walker stays at the start of the second record instead of taking
    // part of it.
    EXPECT_EQ(walker.Offset(), firstEnd);
    EXPECT_EQ(source.OutsideReads(), 0);
  }
}

TEST(QmvWalker, WordOneInsideTheHeaderIsDamaged) {
  std::vector<std::uint8_t> bytes = MakeQmv({{1, 0, 2}});
  // A length of 20 ends inside the 32-byte header.
  PutLe32(bytes.data(), 20);
  CGrowingSource source(bytes);
  CQmvWalker walker(*DecodeQmvHeader(bytes));
  EXPECT_EQ(walker.Next(source), EQmvStep::kDamaged);
}

TEST(QmvWalker, ResumesWhenAGrowingSourceHasMore) {
  const std::vector<Rec> records = {{1, 0, 7}, {2, 16, 11}, {2, 0, 4}};
  const std::vector<std::uint8_t> whole = MakeQmv(records);
  CGrowingSource source(whole);
  CQmvWalker walker(*DecodeQmvHeader(whole));
  int seen = 0;
  // The visible bytes grow one at a time, and the same walker carries on each time without
  // starting over.
  for (std::uint64_t visible = kQmvHeaderBytes; visible <= whole.size(); ++visible) {
    source.Show(visible);
    EQmvStep step;
    while ((step = walker.Next(source)) == EQmvStep::kRecord) {
      EXPECT_EQ(walker.Record().length, records[seen].length);
      // A record is returned only once its whole payload is visible.
      EXPECT_LE(walker.Record().payloadOffset + walker.Record().length, visible);
      ++seen;
    }
    if (visible < whole.size()) {
      ASSERT_EQ(step, EQmvStep::kNeedMore);
      // While more is needed, NeededLength names a length beyond what is visible now.
      EXPECT_GT(walker.NeededLength(), visible);
    } else {
      EXPECT_EQ(step, EQmvStep::kEnd);
    }
  }
  // Each of the three records is returned exactly once across all the partial walks.
  EXPECT_EQ(seen, 3);
  EXPECT_EQ(source.OutsideReads(), 0);
}

}  // namespace
