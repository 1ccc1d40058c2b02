#pragma once
// The level table of the players: a level 0 to 20 gives the volume of the
// played sound in hundredths of a decibel. 0 and 1 are silent (-10000),
// 2 is -5400 and every further level adds 300, up to 0 at 20. Levels
// outside 0 to 20 count as the nearest end.
int VolumeForLevel(int level);
