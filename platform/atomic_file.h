#pragma once
// Replacing a file whole. The bytes go to a temporary file in the target's
// folder, are flushed to the disk (fsync) and the temporary file is renamed
// over the target, so a reader sees either the old file or the whole new one,
// never half of it. On any failure the temporary file is removed and the
// target is left as it was.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// False when the file could not be written (the folder is missing or not
// writable, the disk is full, the target is a folder, ...). The new file is
// readable by everyone (0644).
bool WriteFileAtomically(const std::string& path, std::string_view bytes);

// The same; on failure *error (when given) gets the errno of the step that
// failed (EINVAL for a path that names no file).
bool WriteFileAtomically(const std::string& path, std::string_view bytes, int* error);

// For tests: every file written after this call fails with ENOSPC once
// failAfter of its bytes are written, as a full disk would; nothing ends the
// fault. Thread-safe.
void SetAtomicWriteFaultForTesting(std::optional<size_t> failAfter);
