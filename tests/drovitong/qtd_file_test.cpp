// The document file's bytes: a small document against offsets counted by
// hand, write-read-write equality, the variant without length, damaged
// files refused whole, and movies that did not open keeping their keys.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <functional>
#include <string>

#include "drovitong/document/qtd_document.h"
#include "drovitong/document/qtd_file.h"
#include "media/little_endian.h"
#include "tests/drovitong/tong_stand_in_objects.h"

namespace {

// Reads four bytes starting at `at` as a little-endian signed 32-bit value, without checking the
// string's size, so each offset used must leave four bytes before the end.
std::int32_t IntAt(const std::string& bytes, std::size_t at) {
  return GetLeInt32(reinterpret_cast<const std::uint8_t*>(bytes.data() + at));
}

// Writes `value` in place as four little-endian bytes through an unsigned cast, so -1 becomes four
// 0xFF bytes; the tests use it to damage one field of an otherwise good file.
void PutIntAt(std::string& bytes, std::size_t at, std::int32_t value) {
  PutLe32(reinterpret_cast<std::uint8_t*>(bytes.data() + at), static_cast<std::uint32_t>(value));
}

std::unique_ptr<CTimelineObject> MakeStandIn(std::int32_t kind) {
  if (kind < 1 || kind > 4) return nullptr;
  return std::make_unique<CStandInObject>(kind, kind == kTimelineMovie ? 3 : 0, 25);
}

// Two timeSlots at 25 a second with a movie (3 frames), an audio object, a
// picture block (2 frames at 25) and a picture; one-letter names and paths.
std::unique_ptr<CTongProject> TwoSlotProject() {
  auto project = std::make_unique<CTongProject>();
  // The length 8 is stored as-is at offset 104 in the variant with a length, as the offset table
  // expects.
  project->Settings().length = 8;
  // The two timeSlots are numbered from 1: the bytes hold slot number 1 at 396 and 2 at 600.
  project->Slots().Build(2);
  project->SetCurrentSlot(1);
  // One-letter names and paths keep each stored string at 2 bytes with its NUL, which every
  // hand-counted offset below relies on.
  auto named = [](std::int32_t kind, const char* name, const char* path) {
    auto object = MakeStandIn(kind);
    object->SetName(name);
    object->SetSourcePath(path);
    return object;
  };
  project->AddMovie(named(kTimelineMovie, "M", "m"), 0);
  project->AddAudio(named(kTimelineAudio, "A", "a"), 1);
  project->AddBlock(named(kTimelineBlock, "B", "b"), 2, 25);
  project->AddPicture(named(kTimelinePicture, "P", "p"));
  return project;
}

// Builds a fresh project on each call, so a test can damage its own copy and still compare against
// an untouched baseline.
std::string TwoSlotBytes() { return WriteQtdBytes(QtdFileOf(*TwoSlotProject())); }

TEST(QtdFile, TwoSlotDocumentMatchesHandCountedOffsets) {
  const std::string bytes = TwoSlotBytes();
  // The size is 804 = 112 header bytes + 4 objects of 70 (392) + 4 for the slot count + 2 slots of
  // 12 header bytes and 4 placements of 48 (204 each).
  ASSERT_EQ(bytes.size(), 804u);
  // The signature is 18 bytes including its NUL, and 62 zero bytes pad the header up to the width
  // at 80.
  EXPECT_EQ(std::memcmp(bytes.data(), "DROVITONGDATA 1.0\0", 18), 0);
  EXPECT_EQ(bytes.substr(18, 62), std::string(62, '\0'));
  // The frame period at 96 is read as two little-endian 32-bit halves, low word first, and must
  // equal 1.0/25 bit for bit.
  std::uint64_t periodBits = GetLe32(reinterpret_cast<const std::uint8_t*>(bytes.data() + 96)) |
                             static_cast<std::uint64_t>(GetLe32(reinterpret_cast<const std::uint8_t*>(bytes.data() + 100)))
                                 << 32;
  EXPECT_EQ(std::bit_cast<double>(periodBits), 1.0 / 25);
  // Objects of 70 bytes at 112, 182, 252, 322: kind, "X" (2), "x" (2), nine
  // fields from +16 (id, start, document length, layer, x, y, length, ...),
  // one action from +52 (count, code, slot, "X").
  struct Field {
    std::size_t at;
    std::int32_t value;
  };
  // Header values are width 640 at 80, height 400 at 84, a flag 0 at 88, fps 25 at 92, length 8 at
  // 104 and object count 4 at 108. The movie's action starts at 164 (112 + 52), with count 1, code
  // 1, slot 1 and a 2-byte name, ending exactly at 182. Placements are 48 bytes each, with the
  // frame key at +40 and the object id at +44.
  const Field fields[] = {
      {80, 640}, {84, 400}, {88, 0}, {92, 25}, {104, 8}, {108, 4},
      {112, 1}, {116, 2}, {122, 2}, {128, 1}, {132, 0}, {136, 8}, {140, 1}, {164, 1}, {168, 1}, {172, 1}, {176, 2},
      {182, 2}, {182 + 16, 2}, {252, 3}, {252 + 28, 3}, {252 + 40, 0}, {322, 4}, {322 + 28, 4}, {322 + 40, 8},
      {392, 2},                                   // timeSlots
      {396, 1}, {400, 0}, {404, 4},               // slot 1
      {408 + 32, 0x00CC0020}, {408 + 36, 16}, {408 + 40, 1000}, {408 + 44, 1},
      {600, 2}, {604, 0}, {608, 4},               // slot 2
      {612 + 40, 1016}, {612 + 44, 1},            // the movie's second frame
      {612 + 48 + 40, 0}, {612 + 48 + 44, 2},     // the audio object: no key
      {612 + 96 + 24, 1}, {612 + 96 + 44, 3},     // the block's second picture
      {612 + 144 + 44, 4},
  };
  // Each mismatch names its offset, so one shifted field is easy to find among the forty.
  for (const Field& field : fields) EXPECT_EQ(IntAt(bytes, field.at), field.value) << "offset " << field.at;
  // The name sits after its length at 116, and the path sits after its length at 122.
  EXPECT_EQ(bytes.substr(120, 2), std::string("M\0", 2));
  EXPECT_EQ(bytes.substr(126, 2), std::string("m\0", 2));
}

TEST(QtdFile, WriteReadWriteIsByteForByteEqual) {
  const std::string bytes = TwoSlotBytes();
  // Parses, rebuilds a project through MakeStandIn and writes it again; byte equality shows that
  // the ids, layers, actions and frame keys all survive the trip.
  const auto parsed = ParseQtdBytes(bytes);
  ASSERT_TRUE(parsed);
  const auto project = ProjectOfQtd(*parsed, MakeStandIn);
  ASSERT_TRUE(project);
  EXPECT_EQ(WriteQtdBytes(QtdFileOf(*project)), bytes);
}

TEST(QtdFile, FileWithoutLengthTakesItFromItsSlots) {
  QtdFile file = *ParseQtdBytes(TwoSlotBytes());
  // The 98 extra timeSlots are empty, so only the derived length differs from the two-slot file.
  file.timeSlots.resize(100);
  const std::string bytes = WriteQtdBytes(file, EQtdVariant::kWithoutLength);
  const auto parsed = ParseQtdBytes(bytes);
  ASSERT_TRUE(parsed);
  // Without a stored length, the reader derives it as timeSlots × 4 / 25: 100 × 4 / 25 = 16.
  EXPECT_EQ(parsed->length, 16);  // 100 timeSlots at 25 a second
  EXPECT_EQ(parsed->objects, file.objects);
  // The default parse finds the variant by itself, but forcing the variant with a length on these
  // bytes must fail.
  EXPECT_FALSE(ParseQtdBytes(bytes, EQtdVariant::kWithLength));
}

TEST(QtdFile, FilesWithoutLengthThatBeginLikeTheOtherReadWithout) {
  struct Case {
    const char* what;
    std::size_t timeSlots;
    bool anObject;
  };
  // The derived lengths use integer division: 0 slots give 0, 2 give 8/25 = 0, 40 give 160/25 = 6
  // (6.4 cut down) and 1 gives 0.
  const Case cases[] = {{"no objects, no timeSlots", 0, false},
                        {"no objects, two empty timeSlots", 2, false},
                        {"no objects, 40 timeSlots", 40, false},
                        {"an object on one slot", 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QtdFile file;
    file.width = 320;
    file.height = 240;
    file.timeSlots.resize(c.timeSlots);
    if (c.anObject) {
      QtdObjectRecord object;
      object.kind = kTimelinePicture;
      object.name = "P";
      object.sourcePath = "p";
      object.id = 1;
      object.actions = {ActionEntry{1, 1, "P"}};
      file.objects.push_back(object);
      // Only the object id is set, and the other placement fields keep their defaults; the id
      // matches the one object so the file stays consistent.
      file.timeSlots[0].placements.push_back(QtdPlacementRecord{.objectId = 1});
    }
    const auto parsed = ParseQtdBytes(WriteQtdBytes(file, EQtdVariant::kWithoutLength));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->timeSlots, file.timeSlots);
    EXPECT_EQ(parsed->objects, file.objects);
    EXPECT_EQ(parsed->length, static_cast<std::int32_t>(c.timeSlots * 4 / 25));
  }
}

TEST(QtdFile, EveryShortenedFileIsRefused) {
  const std::string bytes = TwoSlotBytes();
  // Each prefix from 0 to 803 bytes must be refused, and so must one extra trailing byte, so the
  // parser accepts only a file consumed exactly to its end.
  for (std::size_t size = 0; size < bytes.size(); ++size)
    EXPECT_FALSE(ParseQtdBytes(std::string_view(bytes).substr(0, size))) << "cut at " << size;
  EXPECT_FALSE(ParseQtdBytes(bytes + std::string(1, '\0')));
}

TEST(QtdFile, UnsafeFieldsAreRefused) {
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
  };
  // Each case changes one field of a fresh copy. Offset 116 is the movie's name length, 121 the
  // NUL after "M", 182 the audio's kind, 182+16 the audio's id (set to the movie's 1), 396 and 600
  // the two slot numbers, 404 the first slot's placement count, 408+44 and 408+48+44 the first two
  // object ids in slot 1, and 172 the movie action's slot.
  const Case cases[] = {
      {"another signature", [](std::string& b) { b[0] = 'X'; }},
      {"signature without its NUL", [](std::string& b) { b[17] = '!'; }},
      {"fps 0", [](std::string& b) { PutIntAt(b, 92, 0); }},
      {"fps 30 without the flag", [](std::string& b) { PutIntAt(b, 92, 30); }},
      {"flag with fps 25", [](std::string& b) { PutIntAt(b, 88, 1); }},
      {"width 0", [](std::string& b) { PutIntAt(b, 80, 0); }},
      {"height 8193", [](std::string& b) { PutIntAt(b, 84, 8193); }},
      {"object count past the end", [](std::string& b) { PutIntAt(b, 108, 1 << 30); }},
      {"negative object count", [](std::string& b) { PutIntAt(b, 108, -1); }},
      {"string length 0", [](std::string& b) { PutIntAt(b, 116, 0); }},
      {"string length 2049", [](std::string& b) { PutIntAt(b, 116, 2049); }},
      {"string without NUL", [](std::string& b) { b[121] = 'x'; }},
      {"unknown kind", [](std::string& b) { PutIntAt(b, 182, 5); }},
      {"action count 0", [](std::string& b) { PutIntAt(b, 164, 0); }},
      {"two objects with one id", [](std::string& b) { PutIntAt(b, 182 + 16, 1); }},
      {"slot numbers not from 1", [](std::string& b) { PutIntAt(b, 396, 2); }},
      {"slot numbers repeated", [](std::string& b) { PutIntAt(b, 600, 1); }},
      {"placement count past the end", [](std::string& b) { PutIntAt(b, 404, 5); }},
      {"unknown object id", [](std::string& b) { PutIntAt(b, 408 + 44, 9); }},
      {"an object twice in a slot", [](std::string& b) { PutIntAt(b, 408 + 48 + 44, 1); }},
      {"action on a missing slot", [](std::string& b) { PutIntAt(b, 172, 3); }},
      {"action on slot 0", [](std::string& b) { PutIntAt(b, 172, 0); }},
      {"slot count past the end", [](std::string& b) { PutIntAt(b, 392, 3); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = TwoSlotBytes();
    c.damage(bytes);
    EXPECT_FALSE(ParseQtdBytes(bytes));
  }
}

TEST(QtdFile, StoredFramePeriodIsNotUsed) {
  std::string bytes = TwoSlotBytes();
  // Zeroes all eight bytes of the stored period; parsing still succeeds and the rewrite puts 1/25
  // back, so the writer takes the period from fps.
  std::memset(bytes.data() + 96, 0, 8);
  ASSERT_TRUE(ParseQtdBytes(bytes));
  EXPECT_EQ(WriteQtdBytes(*ParseQtdBytes(bytes)), TwoSlotBytes());
}

TEST(QtdFile, TextsNotInUtf8AreReadAsCodePage949) {
  std::string bytes = TwoSlotBytes();
  // "M" becomes 0xC7 0xD1 ("한" in CP949) with the length 3.
  bytes.replace(116, 6, std::string("\x03\0\0\0\xC7\xD1\0", 7));
  const auto parsed = ParseQtdBytes(bytes);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->objects[0].name, "한");
}

TEST(QtdFile, LongTextsAreCutAtACharacter) {
  QtdFile file = *ParseQtdBytes(TwoSlotBytes());
  // The name is 2046 bytes plus a 3-byte UTF-8 character, 2049 bytes in all. The writer cuts it
  // before that character rather than splitting it, leaving 2046.
  file.objects[0].name = std::string(2046, 'n') + "가";
  const auto parsed = ParseQtdBytes(WriteQtdBytes(file));
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->objects[0].name, std::string(2046, 'n'));
}

TEST(QtdFile, MovieThatDidNotOpenKeepsItsKeys) {
  const std::string bytes = TwoSlotBytes();
  // A movie built without frames stands for one whose source did not open; other kinds are built
  // as usual.
  auto noMovie = [](std::int32_t kind) -> std::unique_ptr<CTimelineObject> {
    if (kind == kTimelineMovie) return std::make_unique<CStandInObject>(kind);  // no frames: did not open
    return MakeStandIn(kind);
  };
  const auto project = ProjectOfQtd(*ParseQtdBytes(bytes), noMovie);
  ASSERT_TRUE(project);
  // Slot 2's first placement is the movie's, which carries the frame key 1016 in the file.
  const CActionNode& node = project->Slots().Slot(2)->Placements().front();
  // No frame was matched, so movieFrame stays -1, while the stored key 1016 is kept so that
  // writing reproduces the file.
  EXPECT_EQ(node.movieFrame, -1);
  EXPECT_EQ(node.frameKey, 1016u);
  EXPECT_EQ(WriteQtdBytes(QtdFileOf(*project)), bytes);
}

TEST(QtdFile, MovieKeyTheMovieLacksIsRefused) {
  std::string bytes = TwoSlotBytes();
  PutIntAt(bytes, 612 + 40, 1008);
  const auto parsed = ParseQtdBytes(bytes);
  ASSERT_TRUE(parsed);
  EXPECT_FALSE(ProjectOfQtd(*parsed, MakeStandIn));
}

TEST(QtdFile, ObjectsOpenTheirSourcesAndKeepTheirFields) {
  const auto project = ProjectOfQtd(*ParseQtdBytes(TwoSlotBytes()), MakeStandIn);
  ASSERT_TRUE(project);
  ASSERT_EQ(project->ObjectCount(), 4);
  // Objects keep file order (movie, audio, block, picture), so index 2 is the block. The cast
  // holds because MakeStandIn builds only CStandInObject.
  const auto* block = static_cast<const CStandInObject*>(project->Objects()[2].get());
  EXPECT_EQ(block->opened, "b");
  EXPECT_EQ(block->Layer(), 3);
  EXPECT_EQ(block->Actions().front(), (ActionEntry{1, 1, "B"}));
}

}  // namespace
