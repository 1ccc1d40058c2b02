// The transport's rules: steps of Next and Previous held to the item's
// length, marker and click arithmetic (a length of 0 divides nothing), and
// which buttons act before, during and after playback.
#include <gtest/gtest.h>

#include <vector>

#include "drovitong/panels/transport_control.h"

namespace {

// Movie positions are in this unit; the video-object cases use bare counts, where a step is 40 (10
// → 50, 100 → 60) against a movie's 10 s.
constexpr std::int64_t kSecond = 10000000;  // 100 ns units

TEST(TransportMath, NextAndPreviousStayInsideTheItem) {
  struct Case {
    const char* name;
    EPreviewKind kind;
    std::int64_t position;
    std::int64_t length;
    bool next;
    std::int64_t expected;
  };
  // Traced: a movie at 55 s stepping 10 s forward would reach 65 s and is clamped to its 60 s
  // length; 3 s stepping back clamps to 0; an object at 390 of 400 clamps to 400; a length of 0
  // keeps 0.
  const Case cases[] = {
      {"movie 5 s before its end", EPreviewKind::kMovieFile, 55 * kSecond, 60 * kSecond, true, 60 * kSecond},
      {"movie at 3 s back", EPreviewKind::kMovieFile, 3 * kSecond, 60 * kSecond, false, 0},
      {"movie forward", EPreviewKind::kMovieFile, 5 * kSecond, 60 * kSecond, true, 15 * kSecond},
      {"object forward", EPreviewKind::kVideoObject, 10, 400, true, 50},
      {"object back", EPreviewKind::kVideoObject, 100, 400, false, 60},
      {"object at its end", EPreviewKind::kVideoObject, 390, 400, true, 400},
      {"empty object", EPreviewKind::kVideoObject, 0, 0, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.next ? TransportNext(c.kind, c.position, c.length) : TransportPrevious(c.kind, c.position, c.length),
              c.expected);
  }
}

TEST(TransportMath, MarkerAndClickShareTheTrack) {
  // With a length of 100 and a width of 206 the marker moves 2 pixels a unit: 50 → 100, 100 → 200;
  // a length of 0 puts it at 0 instead of dividing.
  EXPECT_EQ(TransportMarkerX(50, 100, 206), 100);
  EXPECT_EQ(TransportMarkerX(100, 100, 206), 200);
  EXPECT_EQ(TransportMarkerX(50, 0, 206), 0);
  // The inverse: a click at 102 of 204 maps back to 50 of 100, and a zero length gives 0.
  EXPECT_EQ(TransportPositionAtClick(102, 100, 204), 50);
  EXPECT_EQ(TransportPositionAtClick(102, 0, 204), 0);
  // Clicks at 2 and 202 lie outside the track and are refused, while 3 is taken.
  EXPECT_FALSE(TransportClickInside(2, 204));
  EXPECT_FALSE(TransportClickInside(202, 204));
  EXPECT_TRUE(TransportClickInside(3, 204));
}

// A preview item that plays by the rules of the preview window.
class CHeldItem : public IPreviewTarget {
 public:
  // A fixed video object of length 400, so Next and Previous use the object step traced above: 100
  // → 140 → 100.
  EPreviewKind Kind() const override { return EPreviewKind::kVideoObject; }
  std::int64_t Position() const override { return position; }
  std::int64_t Length() const override { return 400; }
  bool IsRunning() const override { return running; }
  void Play() override { running = true; }
  void Pause() override { running = false; }
  // Stop rewinds as well as halting, which is why the position reads 0 after the transport's Stop.
  void Stop() override {
    running = false;
    position = 0;
  }
  void Seek(std::int64_t to) override { position = to; }

  std::int64_t position = 100;
  bool running = false;
};

TEST(TransportControl, ButtonsActOnAHeldItemAndPauseOnlyWhilePlaying) {
  bool viewBusy = false;
  std::vector<bool> shown;
  // The first callable tells whether the view is busy, which blocks Play; the second records each
  // show or hide request so the sequence can be checked at the end.
  CTransportControl transport([&] { return viewBusy; }, [&](bool show) { shown.push_back(show); });
  // With no target Play and Next refuse.
  EXPECT_FALSE(transport.Play());
  EXPECT_FALSE(transport.Next());

  CHeldItem item;
  transport.SetTarget(&item);
  // Pause before any Play is refused: pausing acts only while playing.
  EXPECT_FALSE(transport.Pause());
  viewBusy = true;
  EXPECT_FALSE(transport.Play());
  viewBusy = false;

  ASSERT_TRUE(transport.Play());
  EXPECT_TRUE(transport.Busy());
  EXPECT_TRUE(transport.Next());
  EXPECT_EQ(item.position, 140);
  EXPECT_TRUE(transport.Previous());
  EXPECT_EQ(item.position, 100);
  EXPECT_TRUE(transport.Pause());
  EXPECT_FALSE(item.running);
  // A second Pause is refused because the item no longer runs.
  EXPECT_FALSE(transport.Pause());
  EXPECT_TRUE(transport.Play());
  EXPECT_TRUE(transport.Stop());
  EXPECT_EQ(item.position, 0);
  EXPECT_FALSE(transport.Busy());
  // The Play after a Pause adds no second show; only Stop brings the hide.
  EXPECT_EQ(shown, (std::vector<bool>{true, false}));
  // A click at the middle of a 204 track seeks to half of 400; that position puts the marker at
  // 100 of a 206 width, as 50 of 100 did.
  EXPECT_TRUE(transport.ClickTrack(102, 204));
  EXPECT_EQ(item.position, 200);
  EXPECT_EQ(transport.MarkerX(206), 100);
}

}  // namespace
