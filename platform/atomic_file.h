#pragma once
// Replacing a file whole. The bytes go to a temporary file in the target's
// folder, are flushed to the disk (fsync) and the temporary file is renamed
// over the target, so a reader sees either the old file or the whole new one,
// never half of it. On any failure the temporary file is removed and the
// target is left as it was.
#include <string>
#include <string_view>

// False when the file could not be written (the folder is missing or not
// writable, the disk is full, the target is a folder, ...). The new file is
// readable by everyone (0644).
bool WriteFileAtomically(const std::string& path, std::string_view bytes);
