/*
 * Reads the Link property into timed entries and hands them out as playback passes them.
 * CPlayerLinks keeps the entries in reading order, each with its chunk position. m_lastFired marks
 * the highest position already handed out; TakeDue moves it forward and Seeked resets it.
 */
#include "droviplayer/player_links.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr std::size_t kLinkTextLimit = 10239;
constexpr std::size_t kLongestEntry = 79;

// The standard integer conversion of an entry, held to the range of a long
// of 32 bits instead of overflowing.
long EntrySeconds(const std::string& entry) {
  // Leading digits count and text without digits gives 0, so "12s" gives 12 and "abc" gives 0.
  const long long value = std::strtoll(entry.c_str(), nullptr, 10);
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<long>(value);
}

}  // namespace

std::int64_t PlayerLinkPosition(long seconds) {
  // 10 seconds gives 10 × 0.976 × 4 = 39.04, truncated to 39.
  const float position = static_cast<float>(seconds) * 0.976f * 4.0f;
  return static_cast<std::int64_t>(std::trunc(position));
}

std::string EncodePlayerLinkCall(std::string_view script, long seconds) {
  std::string call(script);
  call += "(" + std::to_string(seconds) + ")";
  std::string encoded;
  // Three bytes per character is the most any byte can grow to.
  encoded.reserve(call.size() * 3);
  for (const char c : call) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == ' ') {
      encoded += '+';
    } else if (byte < 128) {
      encoded += c;
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02x", byte);
      encoded += hex;
    }
  }
  return encoded;
}

CPlayerLinks::CPlayerLinks(std::string_view link, long linkNum) {
  if (linkNum <= 0) return;
  link = link.substr(0, kLinkTextLimit);
  const std::size_t cap = static_cast<std::size_t>(linkNum);
  std::size_t start = 0;
  // Reading ends at the last comma or when linkNum entries are held. "5,10,15" with linkNum 5
  // keeps 5 and 10; the "15" after the last comma is dropped.
  for (std::size_t comma = link.find(','); comma != std::string_view::npos && m_entries.size() < cap;
       comma = link.find(',', start)) {
    const std::string entry(link.substr(start, comma - start));
    if (entry.size() > kLongestEntry) break;
    const long seconds = EntrySeconds(entry);
    m_entries.push_back({PlayerLinkPosition(seconds), seconds});
    start = comma + 1;
  }
  // Starting 4 below the first position lets the first entry fire when reached, even at position
  // 0.
  if (!m_entries.empty()) m_lastFired = m_entries.front().position - 4;
}

std::vector<PlayerLink> CPlayerLinks::TakeDue(std::int64_t current) {
  std::vector<PlayerLink> due;
  for (const PlayerLink& entry : m_entries) {
    if (entry.position <= m_lastFired) continue;
    // The first entry past current ends the pass, so every later entry waits for a later call.
    if (entry.position > current) break;
    due.push_back(entry);
    m_lastFired = entry.position;
  }
  return due;
}
