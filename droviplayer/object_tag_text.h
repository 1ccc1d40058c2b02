#pragma once
// The OBJECT tag that places the player with its properties in a web page,
// on one line, as the tag dialog shows it. Text values are written with &,
// <, > and " as entities, so any Src or LinkScript keeps the tag whole;
// values without those characters come out byte for byte.
#include <string>
#include <string_view>

#include "droviplayer/player_properties.h"

// The text with & < > " written as &amp; &lt; &gt; &quot;.
std::string EscapeTagAttribute(std::string_view text);

// The tag with the given codebase address.
std::string ObjectTagText(const PlayerProperties& properties, const std::string& codebase);

// The tag with the codebase of work_folders::PlayerCodebase(), the one the
// HTML test page writes as well.
std::string ObjectTagText(const PlayerProperties& properties);
