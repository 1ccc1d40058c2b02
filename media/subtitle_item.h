#pragma once
// CSubtitleItem: one caption of a subtitle list: the movie time from which it
// shows (ms), its text (UTF-8; lines joined by CR LF) and its colour. An item
// made by the default constructor is the empty caption shown before the first
// one: time 0, text "", white.
#include <cstdint>
#include <string>

#include "media/caption_color.h"

class CSubtitleItem {
 public:
  CSubtitleItem() = default;
  CSubtitleItem(uint32_t startTime, std::string text, SCaptionColor color)
      : m_startTime(startTime), m_text(std::move(text)), m_color(color) {}

  void Set(uint32_t startTime, std::string text, SCaptionColor color);

  uint32_t StartTime() const { return m_startTime; }
  const std::string& Text() const { return m_text; }
  SCaptionColor Color() const { return m_color; }

 private:
  uint32_t m_startTime = 0;
  std::string m_text;
  SCaptionColor m_color = kCaptionWhite;
};
