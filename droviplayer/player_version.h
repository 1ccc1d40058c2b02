#pragma once
// The player library's version, as a host reads it.
inline constexpr int kDroviPlayerVersion = 1001;
