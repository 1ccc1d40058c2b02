#pragma once
// The thumbnail strip's scrolling, without a window: N entries, four shown
// at a time in rows of 60 pixels, the first shown equal to the scroll
// position, which runs over 0..max(0, N - 4).
#include <optional>

class CThumbnailStripState {
 public:
  static constexpr int kShownEntries = 4;
  static constexpr int kEntryHeight = 60;

  explicit CThumbnailStripState(int count);

  int Count() const { return m_count; }
  // The index of the first entry shown, which is also the scroll position.
  int First() const { return m_first; }
  // The last scroll position: 0 while every entry fits.
  int Maximum() const;

  // Line and page steps move one entry; they stop at the first entry and
  // when the last entry is shown at the bottom.
  void LineUp();
  void LineDown();
  void PageUp() { LineUp(); }
  void PageDown() { LineDown(); }
  // The thumb dragged to p: the strip shows from entry p; a p outside the
  // range changes nothing.
  void Thumb(int p);

  // The entry under a click at y in the strip, or nothing below the last.
  std::optional<int> EntryAt(int y) const;

 private:
  int m_count;
  int m_first = 0;
};
