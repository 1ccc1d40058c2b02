// The project file's bytes: round trips, the golden layout of one record,
// files refused whole when damaged, and strings that do not fit refused
// rather than cut.
#include <gtest/gtest.h>

#include <functional>

#include "drovi/editing/project_file.h"
#include "platform/text_encoding.h"

namespace {

// The span points into the string's own buffer, so it is valid only while that string lives and
// stays unchanged.
std::span<const std::uint8_t> Bytes(const std::string& bytes) {
  return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

// The three clips have Korean UTF-8 text, sections both zero and nonzero, transition ids up to 18
// and transition times of 1, 3 and 10.
ProjectFile ThreeClips() {
  ProjectFile project;
  project.name = "/home/user/Drovi/project/강의 모음.orv";
  project.clips = {
      {"첫째 영화.avi", "/home/user/Drovi/avidata/첫째 영화.avi", 0, 0, 1, 1, "어두웠다 밝아짐"},
      {"second.avi", "/data/second.avi", 1500, 9000, 2, 3, "겹쳐져서 나타남"},
      {"third.avi", "/data/third.avi", 250, 0, 18, 10, "확대 축소"},
  };
  return project;
}

// The value is written in little-endian order, so 9 becomes the bytes 09 00 00 00.
std::string U32(std::uint32_t value) {
  std::string out(4, '\0');
  for (int i = 0; i < 4; ++i) out[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

// The text is padded with zeros to the fixed field width. It must be shorter than
// kClipTextFieldBytes, since the padding count is computed unsigned.
std::string Field(const std::string& text) { return text + std::string(kClipTextFieldBytes - text.size(), '\0'); }

}  // namespace

TEST(ProjectFile, RoundTrips) {
  ProjectFile empty;
  ProjectFile recovery = ThreeClips();
  recovery.modified = true;
  ProjectFile longName = ThreeClips();
  // 255 bytes plus the terminator is the longest transition name a record can hold; 256 is refused
  // when written.
  longName.clips[1].transitionName = std::string(255, 'x');
  longName.clips[2].transitionId = 19;  // kept, though no transition has it
  const struct {
    const char* name;
    ProjectFile project;
  } cases[] = {{"three clips", ThreeClips()}, {"empty list", empty}, {"recovery", recovery}, {"long name, id 19", longName}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<std::string> bytes = ProjectFileBytes(c.project);
    ASSERT_TRUE(bytes.has_value());
    const std::optional<ProjectFile> read = ParseProjectFile(Bytes(*bytes));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, c.project);
  }
  const std::string saved = *ProjectFileBytes(ThreeClips());
  // The flag byte comes after the 9-byte magic, the 4-byte name length, the name and its
  // terminating zero.
  EXPECT_EQ(saved[9 + 4 + ThreeClips().name.size() + 1], '\0');  // flag 0 in a saved project
  const std::string written = *ProjectFileBytes(recovery);
  EXPECT_EQ(written[9 + 4 + recovery.name.size() + 1], '\1');
}

TEST(ProjectFile, OneClipFileFieldByField) {
  ProjectFile project;
  project.name = "/p/a.orv";
  project.clips = {{"t.avi", "/m/t.avi", 1000, 0, 2, 1, "겹쳐져서 나타남"}};
  const std::string name = "겹쳐져서 나타남";
  // The name length of 9 counts the 8 bytes of "/p/a.orv" plus its zero. Then come flag 0, a count
  // of 1 and the single record.
  const std::string expected = std::string("QUILL-MAR") + U32(9) + "/p/a.orv" + std::string(1, '\0') +
                               std::string(1, '\0') + U32(1) + Field("t.avi") + Field("/m/t.avi") + U32(1000) +
                               U32(0) + U32(2) + U32(1) + U32(static_cast<std::uint32_t>(name.size() + 1)) + name +
                               std::string(1, '\0');
  EXPECT_TRUE(ProjectFileBytes(project) == expected);
  // The header is 9 + 4 + 9 + 1 + 4 bytes. The record adds two 2048-byte text fields (4096), five
  // 4-byte numbers (20) and the name with its zero.
  EXPECT_EQ(ProjectFileBytes(project)->size(), 9u + 4 + 9 + 1 + 4 + 4096 + 20 + name.size() + 1);
}

TEST(ProjectFile, DamagedFilesAreRefusedWhole) {
  const std::string good = *ProjectFileBytes(ThreeClips());
  const size_t nameAt = 9;
  // The count follows the magic, the length, the name with its zero and the one flag byte.
  const size_t countAt = nameAt + 4 + ThreeClips().name.size() + 1 + 1;
  const size_t firstRecord = countAt + 4;
  // The transition name's length lies past the two text fields and four 4-byte numbers (16 bytes)
  // of the first record.
  const size_t firstNameLength = firstRecord + 2 * kClipTextFieldBytes + 16;
  const auto patched = [&](size_t at, const std::string& bytes) {
    std::string copy = good;
    copy.replace(at, bytes.size(), bytes);
    return copy;
  };
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"wrong magic", patched(0, "QUILL-MAX")},
      {"name length 0", patched(nameAt, U32(0))},
      {"name length 1025", patched(nameAt, U32(1025))},
      {"name length past the end", patched(nameAt, U32(0x7FFFFFFF))},
      {"name without its zero", patched(nameAt, U32(3))},
      {"transition name 257", patched(firstNameLength, U32(257))},
      {"transition name 0", patched(firstNameLength, U32(0))},
      {"transition of 61 seconds", patched(firstNameLength - 4, U32(61))},
      {"count beyond the bytes", patched(countAt, U32(4))},
      {"count huge", patched(countAt, U32(0xFFFFFFFF))},
      {"unterminated title", patched(firstRecord, std::string(kClipTextFieldBytes, 'a'))},
      {"a byte after the last record", good + "x"},
      {"nothing", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(ParseProjectFile(Bytes(c.bytes)).has_value());
  }
  // Cut anywhere before the end: never read, never half a list.
  for (size_t length = 0; length < good.size(); ++length) {
    ASSERT_FALSE(ParseProjectFile(Bytes(good.substr(0, length))).has_value()) << "cut at " << length;
  }
}

TEST(ProjectFile, Cp949TextsComeBackAsUtf8) {
  ProjectFile project;
  // Texts are stored as CP949 bytes here; the parser must hand them back as UTF-8.
  project.clips = {{Utf8ToCp949("강의.avi"), Utf8ToCp949("/자료/강의.avi"), 0, 0, 0, 1, Utf8ToCp949("전환효과 없음")}};
  const std::optional<ProjectFile> read = ParseProjectFile(Bytes(*ProjectFileBytes(project)));
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->clips[0].title, "강의.avi");
  EXPECT_EQ(read->clips[0].path, "/자료/강의.avi");
  EXPECT_EQ(read->clips[0].transitionName, "전환효과 없음");
}

TEST(ProjectFile, StringsThatDoNotFitAreRefusedNotCut) {
  const struct {
    const char* name;
    std::function<void(ProjectFile&)> change;
    bool fits;
  } cases[] = {
      {"project path of 1023 bytes", [](ProjectFile& p) { p.name = std::string(1023, 'p'); }, true},
      {"project path of 1024 bytes", [](ProjectFile& p) { p.name = std::string(1024, 'p'); }, false},
      {"clip path of 2047 bytes", [](ProjectFile& p) { p.clips[0].path = std::string(2047, 'c'); }, true},
      {"clip path of 2048 bytes", [](ProjectFile& p) { p.clips[0].path = std::string(2048, 'c'); }, false},
      {"title of 2048 bytes", [](ProjectFile& p) { p.clips[0].title = std::string(2048, 't'); }, false},
      {"transition name of 256 bytes", [](ProjectFile& p) { p.clips[0].transitionName = std::string(256, 'n'); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProjectFile project = ThreeClips();
    c.change(project);
    std::string error;
    const std::optional<std::string> bytes = ProjectFileBytes(project, &error);
    EXPECT_EQ(bytes.has_value(), c.fits);
    // The error text is set exactly when the project is refused.
    EXPECT_EQ(error.empty(), c.fits) << error;
    if (bytes) {
      // A project that fits must read back unchanged, so its strings were not cut.
      EXPECT_EQ(ParseProjectFile(Bytes(*bytes)), project);
    }
  }
}
