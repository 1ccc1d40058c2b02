/*
 * Tests CPlayerLinks, which turns a Link property of comma-ended second counts into playback
 * positions and hands out each one once as playback reaches it. Parsing keeps at most LinkNum
 * entries, each converted by PlayerLinkPosition. TakeDue(chunk) returns every not-yet-fired link
 * at or before that chunk, in position order. Seeked(chunk) re-arms the links after the new spot
 * and marks earlier ones as passed. EncodePlayerLinkCall builds the script call text for a fired
 * link.
 */
#include "droviplayer/player_links.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Keeps only the positions, so each parse case compares a single list.
std::vector<std::int64_t> Positions(const CPlayerLinks& links) {
  std::vector<std::int64_t> positions;
  for (const PlayerLink& entry : links.Entries()) positions.push_back(entry.position);
  return positions;
}

struct ParseCase {
  const char* name;
  std::string link;
  long linkNum;
  std::vector<std::int64_t> positions;
};

// Entries must end with a comma, and a trailing entry without one is dropped. LinkNum caps the
// count, and 0 or less reads none. An 80-byte entry ends reading, while a 79-byte one is still
// parsed: "1" plus spaces gives 1 second, position 3. Junk or an empty entry counts as 0 seconds.
TEST(PlayerLinks, ReadsOnlyEntriesEndedByACommaUpToLinkNum) {
  const std::string eighty(80, '1');
  const std::string seventyNine = "1" + std::string(78, ' ');
  const std::vector<ParseCase> cases = {
      {"two entries", "10,20,", 2, {39, 78}},
      {"no last comma", "10,20", 2, {39}},
      {"LinkNum caps", "10,20,30,", 2, {39, 78}},
      {"LinkNum above the entries", "10,", 5, {39}},
      {"the defaults", "\x01", 1, {}},
      {"LinkNum 0", "10,20,", 0, {}},
      {"LinkNum negative", "10,20,", -3, {}},
      {"an 80-byte entry stops", "10," + eighty + ",20,", 3, {39}},
      {"a 79-byte entry is read", "10," + seventyNine + ",20,", 3, {39, 3, 78}},
      {"junk reads as 0", "x,5,", 2, {0, 19}},
      {"empty text", "", 4, {}},
      {"an empty entry is 0", ",7,", 2, {0, 27}},
  };
  for (const ParseCase& c : cases) {
    const CPlayerLinks links(c.link, c.linkNum);
    EXPECT_EQ(Positions(links), c.positions) << c.name;
  }
}

TEST(PlayerLinks, PositionsAreTakenInSinglePrecision) {
  struct Case {
    long seconds;
    std::int64_t position;
  };
  // The expected values match seconds × 3.9 rounded down, e.g. 3 → 11.7 → 11 and 6 → 23.4 → 23.
  for (const Case& c : std::vector<Case>{{0, 0}, {1, 3}, {10, 39}, {20, 78}, {3, 11}, {6, 23}, {100, 390}})
    EXPECT_EQ(PlayerLinkPosition(c.seconds), c.position) << c.seconds;
}

TEST(PlayerLinks, TextBeyondTheBufferIsNotRead) {
  std::string link;
  while (link.size() < 10236) link += "1,";
  link += "2,";  // starts at byte 10236 and its comma is at byte 10237: still read
  link += "3,";  // its comma would be byte 10239, past the buffer
  // LinkNum is far above the entry count, so only the byte limit can stop parsing.
  const CPlayerLinks links(link, 100000);
  ASSERT_FALSE(links.Entries().empty());
  EXPECT_EQ(links.Entries().back().seconds, 2);
}

// Steps the current chunk from -1 to last and records which seconds fire at
// which chunk.
std::vector<std::pair<std::int64_t, long>> Step(CPlayerLinks& links, std::int64_t from, std::int64_t last) {
  std::vector<std::pair<std::int64_t, long>> fired;
  // Every chunk is visited in turn, so each link fires at the first chunk that reaches its
  // position.
  for (std::int64_t c = from; c <= last; ++c)
    for (const PlayerLink& entry : links.TakeDue(c)) fired.emplace_back(c, entry.seconds);
  return fired;
}

TEST(PlayerLinks, EachLinkFiresOnceWhenItsOwnPositionIsReached) {
  CPlayerLinks links("10,20,", 2);
  EXPECT_EQ(links.LastFired(), 35);
  const std::vector<std::pair<std::int64_t, long>> expected = {{39, 10}, {78, 20}};
  EXPECT_EQ(Step(links, -1, 200), expected);
  EXPECT_TRUE(Step(links, 0, 200).empty()) << "nothing fires twice without a seek";
}

TEST(PlayerLinks, ASeekBackReArmsTheLinksAfterIt) {
  CPlayerLinks links("10,20,", 2);
  Step(links, -1, 100);
  // Going back to 50 re-arms only the link at 78; the link at 39 stays fired.
  links.Seeked(50);
  EXPECT_EQ(Step(links, 50, 100), (std::vector<std::pair<std::int64_t, long>>{{78, 20}}));
  // Going back to 0 re-arms both links.
  links.Seeked(0);
  EXPECT_EQ(Step(links, 0, 100), (std::vector<std::pair<std::int64_t, long>>{{39, 10}, {78, 20}}));
}

TEST(PlayerLinks, ASeekForwardSkipsTheLinksBeforeIt) {
  CPlayerLinks links("10,20,", 2);
  // With no step taken yet, a seek to 60 marks the link at 39 as passed.
  links.Seeked(60);
  EXPECT_EQ(Step(links, 60, 100), (std::vector<std::pair<std::int64_t, long>>{{78, 20}}));
}

TEST(PlayerLinks, AJumpPastSeveralLinksFiresThemAllInOrder) {
  CPlayerLinks links("10,20,", 2);
  // A single call at 90 covers both positions 39 and 78.
  const std::vector<PlayerLink> due = links.TakeDue(90);
  ASSERT_EQ(due.size(), 2u);
  EXPECT_EQ(due[0].seconds, 10);
  EXPECT_EQ(due[1].seconds, 20);
}

TEST(PlayerLinks, TheCallIsEncodedByteByByte) {
  struct Case {
    const char* script;
    long seconds;
    const char* call;
  };
  // A space becomes +, each non-ASCII byte becomes lowercase %xx, and ':' and byte 0x01 pass
  // unchanged. The signed seconds follow in parentheses.
  const std::vector<Case> cases = {
      {"f", 10, "f(10)"},
      {"javascript:go to", 3, "javascript:go+to(3)"},
      {"가", 1, "%ea%b0%80(1)"},
      {"\x01", 0, "\x01(0)"},
      {"f", -5, "f(-5)"},
  };
  for (const Case& c : cases) EXPECT_EQ(EncodePlayerLinkCall(c.script, c.seconds), c.call) << c.script;
}

}  // namespace
