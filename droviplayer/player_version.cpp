#include "droviplayer/player_version.h"
