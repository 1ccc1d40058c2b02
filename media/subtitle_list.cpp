/*
 * Keeps the captions sorted by start time in a vector and resolves a time by binary search to an
 * index, where -1 stands for the empty head caption. Seek stores that index in the atomic cursor
 * and the Get calls read it back through ItemAt. CaptionAt resolves its time without touching the
 * cursor.
 */
#include "media/subtitle_list.h"

#include <algorithm>
#include <utility>

CSubtitleList::CSubtitleList(std::string className, std::string name)
    : m_className(std::move(className)), m_name(std::move(name)) {}

void CSubtitleList::Reset() {
  m_items.clear();
  m_current.store(-1);
}

void CSubtitleList::Append(uint32_t startTime, std::string text, SCaptionColor color) {
  // upper_bound puts a new caption after every caption with the same or an earlier time, so
  // captions of equal time keep their order of arrival.
  auto place = std::upper_bound(m_items.begin(), m_items.end(), startTime,
                                [](uint32_t time, const CSubtitleItem& item) { return time < item.StartTime(); });
  m_items.emplace(place, startTime, std::move(text), color);
}

int CSubtitleList::IndexAt(uint32_t time) const {
  auto after = std::upper_bound(m_items.begin(), m_items.end(), time,
                                [](uint32_t t, const CSubtitleItem& item) { return t < item.StartTime(); });
  // Example: with captions at 0, 1000 and 2000, time 1500 finds the one at 2000 (index 2) and
  // gives 1. A time before the first caption, or an empty list, gives 0 - 1 = -1.
  return static_cast<int>(after - m_items.begin()) - 1;
}

const CSubtitleItem& CSubtitleList::ItemAt(int index) const {
  return index < 0 ? m_head : m_items[static_cast<size_t>(index)];
}

void CSubtitleList::Seek(uint32_t time) { m_current.store(IndexAt(time)); }

const std::string& CSubtitleList::GetCurrentText() const { return ItemAt(m_current.load()).Text(); }

SCaptionColor CSubtitleList::GetCurrentColor() const { return ItemAt(m_current.load()).Color(); }

CSubtitleItem CSubtitleList::CaptionAt(uint32_t time) const { return ItemAt(IndexAt(time)); }
