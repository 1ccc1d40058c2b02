/*
 * Replaces one caption's start time, text and colour.
 */
#include "media/subtitle_item.h"

#include <utility>

void CSubtitleItem::Set(uint32_t startTime, std::string text, SCaptionColor color) {
  m_startTime = startTime;
  m_text = std::move(text);
  m_color = color;
}
