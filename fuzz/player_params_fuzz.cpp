// The player's PARAM values and link list on arbitrary pages: every OBJECT's
// PARAMs read as the control reads them; sides stay in range, the link list
// keeps at most LinkNum entries of whole seconds, and the script call it
// makes is plain ASCII.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "droviplayer/player_links.h"
#include "droviplayer/player_properties.h"
#include "fuzz/fuzz_check.h"
#include "playerhost/object_tag_parser.h"
#include "playerhost/tag_property_bag.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const HostPage page = ParseHostPageBytes({reinterpret_cast<const char*>(data), size});
  for (const ObjectTag& object : page.objects) {
    const PlayerProperties p = ReadPlayerProperties(CTagPropertyBag(object.params));
    Check(p.width >= 1 && p.width <= 4096 && p.height >= 1 && p.height <= 4096);
    CPlayerLinks links(p.link, p.linkNum);
    Check(links.Entries().size() <= static_cast<std::size_t>(p.linkNum > 0 ? p.linkNum : 0));
    Check(links.Entries().size() <= p.link.size());
    std::size_t fired = 0;
    for (const PlayerLink& link : links.Entries()) {
      Check(link.position == PlayerLinkPosition(link.seconds));
      for (const char c : EncodePlayerLinkCall(p.linkScript, link.seconds))
        Check(static_cast<unsigned char>(c) < 128);
    }
    for (std::int64_t chunk = 0; chunk < 64; chunk += 7) fired += links.TakeDue(chunk * 1000).size();
    Check(fired <= links.Entries().size());
  }
  return 0;
}
