#pragma once
// Whole reads and writes at a file offset (pread/pwrite), retried after
// signals and short transfers. False on an error or when the file ends first.
#include <cstddef>
#include <cstdint>

bool ReadAllAt(int fd, void* data, std::size_t size, std::uint64_t offset);
bool WriteAllAt(int fd, const void* data, std::size_t size, std::uint64_t offset);
