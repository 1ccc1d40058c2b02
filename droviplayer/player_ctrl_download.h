#pragma once
// The web movie's download (CQmvDownload) as the player control drives it.
#include <memory>
#include <string>

#include "droviplayer/player_ctrl_services.h"

// Prepares the cache file of the address; nothing (and a box from the
// download) when it cannot be made.
std::unique_ptr<IPlayerDownload> MakePlayerQmvDownload(const std::string& url);
