/*
 * Checks CSamiReader, which loads SAMI caption text from a file or a string into one caption list
 * per class and tells which caption and colour are shown at a given time. SelectClass picks the
 * current list by its display name and Seek moves within that list, while CaptionAt looks a time
 * up directly; the tests check that both agree. Other cases cover CP949 and UTF-8 input, colours
 * that carry over, malformed and class-less captions, failed loads that clear the reader, and
 * CaptionAt called while another thread seeks.
 */
#include "media/sami_reader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/text_encoding.h"
#include "tests/support/sami_fixtures.h"
#include "tests/support/temp_dir.h"

namespace {

// Expected colour of the fixture's captions from 3000 on.
constexpr SCaptionColor kOrange{255, 128, 0};

// One lookup: the list selected by display name, the time sought, and the text and colour expected
// at that time.
struct SeekCase {
  const char* listName;
  uint32_t time;
  const char* text;
  SCaptionColor color;
};

// Loads text written to a file, as the programs do.
int LoadFile(CSamiReader& reader, const CTempDir& dir, const std::string& bytes) {
  // Every call writes the same movie.smi in dir, so a later write replaces the earlier file.
  const std::string path = dir.File("movie.smi");
  WriteFileBytes(path, bytes);
  return reader.Load(path);
}

TEST(SamiReader, ListsFollowTheClassesInOrderNamedByTheirStyleRules) {
  CTempDir dir;
  CSamiReader reader;
  ASSERT_EQ(LoadFile(reader, dir, TwoClassSamiText()), 1);

  ASSERT_EQ(reader.Lists().size(), 2u);
  EXPECT_EQ(reader.Lists()[0]->ClassName(), "KRCC");
  EXPECT_EQ(reader.Lists()[0]->Name(), "한국어");
  EXPECT_EQ(reader.Lists()[1]->ClassName(), "ENCC");
  EXPECT_EQ(reader.Lists()[1]->Name(), " English");  // written with a leading space
  // After a load, the first list is current.
  EXPECT_EQ(reader.CurrentList(), reader.Lists()[0].get());

  EXPECT_EQ(reader.SelectClass(" English"), reader.Lists()[1].get());
  EXPECT_EQ(reader.CurrentList(), reader.Lists()[1].get());
  // SelectClass matches the display name exactly, leading space included. A miss returns nullptr
  // and leaves the current list as it was.
  EXPECT_EQ(reader.SelectClass("ENCC"), nullptr);  // by name, not by class
  EXPECT_EQ(reader.SelectClass("English"), nullptr);
  EXPECT_EQ(reader.CurrentList(), reader.Lists()[1].get());
  EXPECT_EQ(reader.SelectClass("한국어"), reader.Lists()[0].get());

  reader.SelectClass(" English");
  // Rewind makes the first list current again.
  reader.Rewind();
  EXPECT_EQ(reader.CurrentList(), reader.Lists()[0].get());
}

TEST(SamiReader, SeekFindsTheCaptionShownAtATime) {
  CSamiReader reader;
  ASSERT_EQ(reader.LoadText(TwoClassSamiText()), 1);
  // Before the first caption the text is empty and white. A caption lasts until the next one, so
  // at 2999 the first is still shown. The last caption, a single space, stays shown even at
  // 4,000,000,000.
  const SeekCase cases[] = {
      {"한국어", 0, "", kCaptionWhite},
      {"한국어", 999, "", kCaptionWhite},
      {"한국어", 1000, "안녕하세요", kCaptionWhite},
      {"한국어", 2999, "안녕하세요", kCaptionWhite},
      {"한국어", 3000, "주황\r\n둘째 줄", kOrange},
      {"한국어", 5000, " ", kOrange},
      {"한국어", 4'000'000'000u, " ", kOrange},
      {" English", 500, "", kCaptionWhite},
      {" English", 1500, "Hello", kCaptionWhite},
      {" English", 3001, "Orange\r\nsecond line", kOrange},
      {" English", 99'999, " ", kOrange},
  };
  for (const SeekCase& c : cases) {
    SCOPED_TRACE(std::string(c.listName) + " at " + std::to_string(c.time));
    ASSERT_NE(reader.SelectClass(c.listName), nullptr);
    reader.Seek(c.time);
    EXPECT_EQ(reader.GetCurrentText(), c.text);
    EXPECT_EQ(reader.GetCurrentColor(), c.color);
    const CSubtitleItem caption = reader.CaptionAt(c.time);
    EXPECT_EQ(caption.Text(), c.text);
    EXPECT_EQ(caption.Color(), c.color);
  }
  // Seeking back works as well as forward.
  reader.SelectClass("한국어");
  // Seeking back from 5000 to 1200 must find the first caption again.
  reader.Seek(5000);
  reader.Seek(1200);
  EXPECT_EQ(reader.GetCurrentText(), "안녕하세요");
}

TEST(SamiReader, UnreadableFilesFailAndLeaveTheReaderEmpty) {
  CTempDir dir;
  CSamiReader reader;
  ASSERT_EQ(LoadFile(reader, dir, TwoClassSamiText()), 1);

  // A failed load clears the lists loaded before it. Every query on the empty reader then gives
  // empty text, white or nullptr.
  EXPECT_EQ(reader.Load(dir.File("missing.smi")), 0);
  EXPECT_TRUE(reader.Lists().empty());
  EXPECT_EQ(reader.CurrentList(), nullptr);
  reader.Seek(1000);
  reader.Rewind();
  EXPECT_EQ(reader.GetCurrentText(), "");
  EXPECT_EQ(reader.GetCurrentColor(), kCaptionWhite);
  EXPECT_EQ(reader.CaptionAt(1000).Text(), "");
  EXPECT_EQ(reader.SelectClass(""), nullptr);

  // A folder is not a readable file either.
  EXPECT_EQ(reader.Load(dir.Path()), 0);  // a folder
  EXPECT_TRUE(reader.Lists().empty());
}

TEST(SamiReader, AFileWithoutCaptionsLoadsEmpty) {
  CSamiReader reader;
  // Empty text and a body with no SYNC both load with success and give no lists.
  EXPECT_EQ(reader.LoadText(""), 1);
  EXPECT_TRUE(reader.Lists().empty());
  EXPECT_EQ(reader.LoadText("<SAMI><BODY></BODY></SAMI>"), 1);
  EXPECT_TRUE(reader.Lists().empty());
  EXPECT_EQ(reader.GetCurrentText(), "");
}

TEST(SamiReader, LoadingAgainReplacesTheCaptions) {
  CSamiReader reader;
  reader.LoadText(TwoClassSamiText());
  // The second load keeps none of the first load's lists.
  reader.LoadText("<SYNC Start=10><P Class=X>다른 자막");
  ASSERT_EQ(reader.Lists().size(), 1u);
  EXPECT_EQ(reader.Lists()[0]->ClassName(), "X");
  EXPECT_EQ(reader.CaptionAt(20).Text(), "다른 자막");
}

// Every caption of every list, for comparing two loads.
std::vector<std::string> Dump(const CSamiReader& reader) {
  // One line per list as class|name, then one per caption with its start time, its text and its
  // colour as red,green,blue.
  std::vector<std::string> lines;
  for (const auto& list : reader.Lists()) {
    lines.push_back(list->ClassName() + "|" + list->Name());
    for (const CSubtitleItem& item : list->Items()) {
      const SCaptionColor c = item.Color();
      lines.push_back(std::to_string(item.StartTime()) + "|" + item.Text() + "|" + std::to_string(c.red) + "," +
                      std::to_string(c.green) + "," + std::to_string(c.blue));
    }
  }
  return lines;
}

TEST(SamiReader, Cp949AndUtf8FilesGiveTheSameCaptions) {
  CTempDir dir;
  const std::string utf8 = TwoClassSamiText();
  const std::string cp949 = Utf8ToCp949(utf8);
  // The converted text must really differ from the UTF-8 and must not pass as UTF-8, so the test
  // covers a second encoding.
  ASSERT_NE(cp949, utf8);
  ASSERT_FALSE(IsValidUtf8(cp949));

  CSamiReader expected;
  ASSERT_EQ(LoadFile(expected, dir, utf8), 1);
  ASSERT_EQ(expected.Lists().size(), 2u);

  // CP949 text and UTF-8 with a byte-order mark must each give the same lists as plain UTF-8.
  for (const std::string& bytes : {cp949, "\xEF\xBB\xBF" + utf8}) {
    CSamiReader reader;
    ASSERT_EQ(LoadFile(reader, dir, bytes), 1);
    EXPECT_EQ(Dump(reader), Dump(expected));
    EXPECT_NE(reader.SelectClass("한국어"), nullptr);
  }
}

TEST(SamiReader, AColourCarriesOverUntilAnotherColourIsSet) {
  CSamiReader reader;
  // A colour set at 100 still holds at 200, where none is given. At 400 a name that is not a
  // colour keeps green.
  reader.LoadText(
      "<SYNC Start=0><P Class=A>흰색"
      "<SYNC Start=100><P Class=A><FONT color=yellow>노랑</FONT>"
      "<SYNC Start=200><P Class=A>여전히 노랑"
      "<SYNC Start=300><P Class=A><font color=\"#00ff00\">초록"
      "<SYNC Start=400><P Class=A><font color=\"없는색\">그대로 초록");
  const SCaptionColor yellow{255, 255, 0};
  const SCaptionColor green{0, 255, 0};
  const std::pair<uint32_t, SCaptionColor> cases[] = {
      {0, kCaptionWhite}, {100, yellow}, {200, yellow}, {300, green}, {400, green}};
  for (const auto& [time, color] : cases) {
    SCOPED_TRACE(time);
    EXPECT_EQ(reader.CaptionAt(time).Color(), color);
  }
}

TEST(SamiReader, AMalformedCaptionKeepsTheCaptionsBeforeIt) {
  // Each tail breaks a SYNC tag in a different way.
  const char* tails[] = {
      "<SYNC Start=3000",            // no ">"
      "<SYNC>셋",                    // no START
      "<SYNC Start=><P Class=A>셋",  // no number
      "<SYNC End=3000><P Class=A>셋",
  };
  for (const char* tail : tails) {
    SCOPED_TRACE(tail);
    CSamiReader reader;
    reader.LoadText(std::string("<SYNC Start=1000><P Class=A>하나\r\n<SYNC Start=2000><P Class=A>둘\r\n") + tail +
                    "\r\n<SYNC Start=4000><P Class=A>넷");
    ASSERT_EQ(reader.Lists().size(), 1u);
    const auto& items = reader.Lists()[0]->Items();
    // Parsing stops at the broken SYNC, so the caption at 4000 after it is lost too and only the
    // first two remain.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].Text(), "하나");
    EXPECT_EQ(items[1].Text(), "둘");
  }
}

TEST(SamiReader, ACaptionWithoutClassKeepsTheClassBeforeItAndItsOwnText) {
  CSamiReader reader;
  // A P without a class, and a SYNC with no P at all, both go to the list of the class before
  // them.
  reader.LoadText(
      "<SYNC Start=1000><P Class=KRCC>하나\r\n"
      "<SYNC Start=2000><P>둘\r\n"
      "<SYNC Start=2500>&nbsp;\r\n"
      "<SYNC Start=3000><P Class=ENCC>셋\r\n"
      "<SYNC Start=4000><P Class=KRCC>넷\r\n");
  ASSERT_EQ(reader.Lists().size(), 2u);
  std::vector<std::string> texts;
  for (const CSubtitleItem& item : reader.Lists()[0]->Items()) texts.push_back(item.Text());
  // The &nbsp; caption comes out as a single space.
  EXPECT_EQ(texts, (std::vector<std::string>{"하나", "둘", " ", "넷"}));
  ASSERT_EQ(reader.Lists()[1]->Items().size(), 1u);
  EXPECT_EQ(reader.Lists()[1]->Items()[0].Text(), "셋");
}

TEST(SamiReader, CaptionsWithoutAnyClassFormOneList) {
  CSamiReader reader;
  // With no class anywhere, every caption goes to one list whose class and name are both empty.
  reader.LoadText("<SYNC Start=1000>하나<SYNC Start=2000><P>둘");
  ASSERT_EQ(reader.Lists().size(), 1u);
  EXPECT_EQ(reader.Lists()[0]->ClassName(), "");
  EXPECT_EQ(reader.Lists()[0]->Name(), "");
  EXPECT_EQ(reader.CaptionAt(2000).Text(), "둘");
}

TEST(SamiReader, AVideoThreadReadsCaptionsWhileAnotherThreadSeeks) {
  CSamiReader reader;
  reader.LoadText(TwoClassSamiText());
  std::atomic<bool> stop{false};
  // Keeps switching lists and seeking while the main thread looks captions up by time.
  std::thread seeker([&] {
    for (uint32_t i = 0; !stop.load(); ++i) {
      reader.SelectClass(i % 2 != 0 ? " English" : "한국어");
      reader.Seek(i % 6000);
      (void)reader.GetCurrentText();
    }
  });
  int found = 0;
  // 20000 lookups over times 0 to 5999 run while the seeker runs, and at least one must find text.
  for (uint32_t time = 0; time < 20000; ++time) {
    const CSubtitleItem caption = reader.CaptionAt(time % 6000);
    if (!caption.Text().empty()) ++found;
  }
  stop.store(true);
  seeker.join();
  EXPECT_GT(found, 0);
}

}  // namespace
