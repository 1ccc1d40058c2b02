#pragma once
// CSubtitleList: the captions of one language class of a SAMI file, in time
// order, with a current caption for the query calls.
//
// Threads: Reset and Append change the captions and must not overlap any other
// call on the list. Every other call may run from several threads at once:
// Seek only moves an atomic cursor, and CaptionAt reads no cursor at all, so a
// video thread can ask CaptionAt while a streaming thread seeks.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "media/subtitle_item.h"

class CSubtitleList {
 public:
  // className as the captions write it after CLASS=; name the style sheet's
  // NAME: for that class ("" without one).
  CSubtitleList(std::string className, std::string name);
  CSubtitleList(const CSubtitleList&) = delete;
  CSubtitleList& operator=(const CSubtitleList&) = delete;

  const std::string& ClassName() const { return m_className; }
  const std::string& Name() const { return m_name; }

  // Drops every caption; the current caption becomes the empty one.
  void Reset();
  // Adds a caption. Captions stay in time order: one whose time is earlier
  // than the last caption's takes its place by time (after those of the same
  // time).
  void Append(uint32_t startTime, std::string text, SCaptionColor color);

  // The current caption becomes the last one whose start time is not after
  // time, or the empty caption when time lies before the first one.
  void Seek(uint32_t time);
  const std::string& GetCurrentText() const;
  SCaptionColor GetCurrentColor() const;

  // The caption Seek(time) would make current, by value; no cursor moves.
  CSubtitleItem CaptionAt(uint32_t time) const;

  // The captions in time order (the empty caption before them is not one).
  const std::vector<CSubtitleItem>& Items() const { return m_items; }

 private:
  // Index of the caption for time; -1 for the empty caption.
  int IndexAt(uint32_t time) const;
  const CSubtitleItem& ItemAt(int index) const;

  std::string m_className;
  std::string m_name;
  const CSubtitleItem m_head;
  std::vector<CSubtitleItem> m_items;
  std::atomic<int> m_current{-1};
};
