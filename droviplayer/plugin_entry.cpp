// The entry points a host program finds in the player library.
#include "droviplayer/player_version.h"

extern "C" __attribute__((visibility("default"))) int DroviPlayerVersion() {
  return kDroviPlayerVersion;
}
