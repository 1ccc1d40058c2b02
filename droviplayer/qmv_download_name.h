#pragma once
// The name of a web movie's cache file: the source address made into one
// file name, made unique per download so two players of one address never
// share (or empty) each other's copy.
#include <cstdint>
#include <string>
#include <string_view>

// Src with ":" -> "[", "\" and "/" -> "$", "." -> "]". A result over 200 bytes
// keeps its first 180 bytes (whole characters) plus 16 hex digits of a hash of
// Src.
std::string QmvCacheStem(std::string_view src);

// "<stem>-<pid>-<n>.qtm".
std::string QmvCacheFileName(std::string_view src, long pid, std::uint64_t n);
