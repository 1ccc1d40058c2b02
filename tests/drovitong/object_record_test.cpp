// The objects' records of the document file: the layout every kind writes,
// a record read back (actions, fields), a kind that opens its source as it
// reads, and records that are cut short or malformed.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "drovitong/timeline/audio_object.h"
#include "drovitong/timeline/qtd_stream.h"
#include "drovitong/timeline/timeline_object.h"
#include "media/little_endian.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_dir.h"

namespace {

// A C stream over a temporary file, for records.
class CRecordFile {
 public:
  // A tmpfile is removed when it is closed.
  CRecordFile() : m_file(std::tmpfile()) {}
  ~CRecordFile() { std::fclose(m_file); }
  std::FILE* Get() { return m_file; }
  // Reads the whole file after a flush; the second rewind leaves the stream at its start, which is
  // why tests call Bytes() and drop the result before reading.
  std::string Bytes() {
    std::fflush(m_file);
    std::rewind(m_file);
    std::string bytes;
    for (int c = std::fgetc(m_file); c != EOF; c = std::fgetc(m_file)) bytes.push_back(static_cast<char>(c));
    std::rewind(m_file);
    return bytes;
  }
  // Rewinds after writing so ReadRecord sees the bytes from the start.
  void Put(const std::string& bytes) {
    std::fwrite(bytes.data(), 1, bytes.size(), m_file);
    std::rewind(m_file);
  }

 private:
  std::FILE* m_file;
};

std::string Int(std::int32_t value) {
  std::string bytes(4, '\0');
  PutLe32(reinterpret_cast<std::uint8_t*>(bytes.data()), static_cast<std::uint32_t>(value));
  return bytes;
}
// The length counts the trailing zero and is in bytes, not characters: "ab" becomes 3, 0, 0, 0,
// 'a', 'b', 0.
std::string Text(const std::string& text) { return Int(static_cast<std::int32_t>(text.size() + 1)) + text + '\0'; }

TEST(ObjectRecordTest, EveryKindWritesTheSameLayout) {
  CTimelineObject object(kTimelinePicture);
  object.SetName("그림 하나");
  object.SetSourcePath("/a/b.jpg");
  object.SetId(7);
  object.SetStart(12);
  object.SetDocumentLength(720);
  object.SetLayer(3);
  object.SetPosition(-4, 40);
  object.SetLength(720);
  object.SetTransparent(1);
  object.Actions().front() = ActionEntry{1, 5, "그림 하나"};
  object.Actions().push_back(ActionEntry{100, 9, "위치 이동 :-4 40"});
  CRecordFile file;
  ASSERT_EQ(object.WriteRecord(file.Get()), 1);
  // Kind 4, name, source, id 7, start 12, document length 720, layer 3, x −4, y 40, length 720,
  // transparent 1, sound bytes 0, action count 2, then two ints and a text for each action.
  const std::string expected = Int(4) + Text("그림 하나") + Text("/a/b.jpg") + Int(7) + Int(12) + Int(720) + Int(3) +
                               Int(-4) + Int(40) + Int(720) + Int(1) + Int(0) + Int(2) + Int(1) + Int(5) +
                               Text("그림 하나") + Int(100) + Int(9) + Text("위치 이동 :-4 40");
  EXPECT_EQ(file.Bytes(), expected);
}

TEST(ObjectRecordTest, ARecordReadsBackWithItsActions) {
  CTimelineObject written(kTimelineAudio);
  written.SetName("음악");
  written.SetSourcePath("");
  written.SetId(2);
  written.SetStart(8);
  written.SetLength(40);
  written.Actions().front() = ActionEntry{1, 3, "음악"};
  written.Actions().push_back(ActionEntry{100, 30, "볼륨:8"});
  written.Actions().push_back(ActionEntry{53, 40, "끝효과"});
  CRecordFile file;
  ASSERT_EQ(written.WriteRecord(file.Get()), 1);
  file.Bytes();
  // The kind comes first and is read by the caller, leaving the stream at the name for ReadRecord.
  ASSERT_EQ(ReadQtdInt(file.Get()), kTimelineAudio);
  CTimelineObject read(kTimelineAudio);
  ASSERT_EQ(read.ReadRecord(file.Get()), 1);
  EXPECT_EQ(read.Name(), "음악");
  EXPECT_EQ(read.Id(), 2);
  EXPECT_EQ(read.Start(), 8);
  EXPECT_EQ(read.Length(), 40);
  EXPECT_EQ(read.Actions(), written.Actions()) << "the first entry filled, the rest appended";
}

TEST(ObjectRecordTest, AnAudioObjectOpensItsQvoAsItReads) {
  CTempDir dir;
  // 3 × 48000 bytes make three sound blocks.
  WriteFileBytes(dir.File("a.qvo"), std::string(3 * 48000, '\0'));
  CAudioObject written;
  written.SetSourcePath(dir.File("a.qvo"));
  written.SetName("소리");
  CRecordFile file;
  ASSERT_EQ(written.WriteRecord(file.Get()), 1);
  file.Bytes();
  ASSERT_EQ(ReadQtdInt(file.Get()), kTimelineAudio);
  CAudioObject read;
  ASSERT_EQ(read.ReadRecord(file.Get()), 1);
  EXPECT_TRUE(read.IsFileOpen());
  EXPECT_EQ(read.BlockCount(), 3);

  // A missing QVO is shown, and the object stays.
  CTimelineObject missing(kTimelineAudio);
  missing.SetSourcePath(dir.File("gone.qvo"));
  CRecordFile other;
  ASSERT_EQ(missing.WriteRecord(other.Get()), 1);
  other.Bytes();
  ASSERT_EQ(ReadQtdInt(other.Get()), kTimelineAudio);
  CMessageBoxRecorder boxes;
  CAudioObject stays;
  // A missing QVO still gives 1 so the object stays, with one box naming the path.
  EXPECT_EQ(stays.ReadRecord(other.Get()), 1);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, dir.File("gone.qvo") + " 파일 에러 ");
}

TEST(ObjectRecordTest, CutOrMalformedRecordsAreRefused) {
  // id, start, document length, layer, x, y, length, transparent flag, sound bytes
  const std::string fields = Int(1) + Int(0) + Int(0) + Int(0) + Int(0) + Int(0) + Int(0) + Int(0) + Int(0);
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"nothing", ""},
      {"a name without its zero", Int(3) + "abc" + Text("") + fields + Int(0)},
      {"a name length of 0", Int(0) + Text("") + fields + Int(0)},
      {"a name longer than 2048 bytes", Int(5000) + std::string(5000, 'a') + Text("") + fields + Int(0)},
      {"an action text without its zero", Text("a") + Text("") + fields + Int(1) + Int(1) + Int(1) + Int(2) + "xy"},
      {"fields cut short", Text("a") + Text("") + Int(1) + Int(2)},
      {"a negative action count", Text("a") + Text("") + fields + Int(-1)},
      {"actions cut short", Text("a") + Text("") + fields + Int(2) + Int(1) + Int(1) + Text("x")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CRecordFile file;
    file.Put(c.bytes);
    CTimelineObject object(kTimelinePicture);
    EXPECT_EQ(object.ReadRecord(file.Get()), 0);
    // A refused record leaves the name at its default.
    EXPECT_EQ(object.Name(), CTimelineObject::kDefaultName) << "nothing is taken from a refused record";
  }
}

TEST(ObjectRecordTest, TheFactoryMakesTheFourKinds) {
  // Kinds 1 to 4 each give an object of that kind; 0 and 5 give null.
  for (const std::int32_t kind : {1, 2, 3, 4}) {
    const auto object = MakeTimelineObject(kind);
    ASSERT_NE(object, nullptr) << kind;
    EXPECT_EQ(object->Kind(), kind);
  }
  EXPECT_EQ(MakeTimelineObject(0), nullptr);
  EXPECT_EQ(MakeTimelineObject(5), nullptr);
}

}  // namespace
