/*
 * Hashes the file a test wrote with Qt's SHA-256 and compares it with the digest recorded for that
 * case in a table. The three asserts return on the first problem: a missing file, an unreadable
 * file, or a case with no row. Each later step can therefore rely on the file existing, being
 * readable and having a recorded row.
 */
#include "tests/support/written_bytes.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <algorithm>
#include <filesystem>

// A failed open or read returns the empty string, which ExpectRecordedBytes reports as an
// unreadable file; a readable file always gives 64 lower-case hex characters.
std::string FileSha256(const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return {};
  QCryptographicHash hash(QCryptographicHash::Sha256);
  if (!hash.addData(&file)) return {};
  return hash.result().toHex().toStdString();
}

void ExpectRecordedBytes(std::span<const RecordedBytes> table, const char* tableFile, const std::string& caseName,
                         const std::string& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  // The size is taken first so that a path that wrote nothing gets its own message, and the later
  // messages can quote the file's size.
  ASSERT_FALSE(error) << caseName << ": the path wrote no file at " << path;
  const std::string actual = FileSha256(path);
  ASSERT_FALSE(actual.empty()) << caseName << ": " << path << " cannot be read";
  // The first row whose name equals caseName is used; the names are compared as strings, not as
  // pointers.
  const auto row = std::find_if(table.begin(), table.end(), [&](const RecordedBytes& r) { return caseName == r.name; });
  ASSERT_NE(row, table.end()) << "\"" << caseName << "\" has no recorded digest in " << tableFile << "; its file ("
                              << size << " bytes) hashes to " << actual;
  if (actual == row->sha256) return;
  ADD_FAILURE() << "\"" << caseName << "\" wrote " << size << " bytes whose SHA-256 " << actual
                << " is not the recorded " << row->sha256 << ".\n"
                << "The inputs are fixed and the path is deterministic, so the bytes changed with the code.\n"
                << "- Not meant to change what this path writes (a speed-up, a refactor, a library update)?\n"
                << "  Then it is a regression: compare the file with the one the previous commit writes.\n"
                << "- A deliberate change of the file (its layout, an encoder setting, a picture or a sound)?\n"
                << "  Check the new file as the end-to-end tests do (ffprobe, a whole decode with ffmpeg -v\n"
                << "  error), then record its digest for \"" << caseName << "\" in " << tableFile
                << " in the same commit, saying why in the message.";
}
