#pragma once
// Opening and reading the files the programs read at start and on request
// (settings, arguments, projects, documents). Only a regular file is read: a
// named pipe is opened without waiting and refused, as are devices and
// folders, so a reader never hangs on a pipe nor reads /dev/zero without end.
// Every read is bounded by a size its caller states.
#include <cstddef>
#include <cstdio>
#include <string>

enum class ERegularFileRead {
  kRead,
  kMissing,         // no such file
  kCannotOpen,      // exists but cannot be opened (permissions and the like)
  kNotRegularFile,  // a folder, device, pipe or socket
  kTooLarge,        // longer than the bound the caller gave
  kReadError,
};

// Opens path for reading when it is a regular file. The descriptor is
// blocking and close-on-exec; -1 when the file is missing, cannot be opened
// or is not a regular file (*result, when given, says which).
int OpenRegularFile(const std::string& path, ERegularFileRead* result = nullptr);

// The same as a stdio stream ("rb"); nullptr when refused.
std::FILE* OpenRegularFileStream(const std::string& path);

// Reads the whole file into *bytes when it is a regular file of at most
// maxBytes bytes; a longer file is refused with kTooLarge and nothing read.
ERegularFileRead ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string* bytes);

// Reads the first maxBytes bytes at most of a regular file (the whole file
// when it is shorter); a longer file is not refused.
ERegularFileRead ReadRegularFileHead(const std::string& path, std::size_t maxBytes, std::string* bytes);
