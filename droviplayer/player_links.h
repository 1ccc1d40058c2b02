#pragma once
// The page's timed script links: Link holds times in seconds, each ended by a
// comma; at each time the control calls LinkScript with the seconds through
// the page's site. Positions are in sound chunks (four a second, scaled by
// the 0.976 the movie's time runs at).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct PlayerLink {
  std::int64_t position = 0;  // sound chunk
  long seconds = 0;
};

// trunc(s × 0.976 × 4) in single precision, as the links are placed.
std::int64_t PlayerLinkPosition(long seconds);

// "%s(%d)" of the script and the seconds, encoded byte by byte for the
// site's navigation: a blank becomes "+", other bytes below 128 stay, bytes
// of 128 or more become "%" and two lower-case hexadecimal digits.
std::string EncodePlayerLinkCall(std::string_view script, long seconds);

class CPlayerLinks {
 public:
  // Link is read up to 10239 bytes; every comma ends an entry; an entry of 80
  // or more bytes stops the reading; text after the last comma is ignored;
  // at most linkNum entries are kept (none when linkNum is 0 or less).
  CPlayerLinks(std::string_view link, long linkNum);

  const std::vector<PlayerLink>& Entries() const { return m_entries; }
  std::int64_t LastFired() const { return m_lastFired; }

  // The entries due at sound chunk current, in order: each entry k with
  // last fired < position(k) <= current, after which it is the last fired.
  std::vector<PlayerLink> TakeDue(std::int64_t current);

  // A seek to sound chunk n: the entries after n fire again when reached.
  void Seeked(std::int64_t n) { m_lastFired = n; }

 private:
  std::vector<PlayerLink> m_entries;
  std::int64_t m_lastFired = 0;
};
