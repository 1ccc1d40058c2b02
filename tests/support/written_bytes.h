#pragma once
// Byte-for-byte guards on the writers whose output depends only on their
// input (the join, the conversion, DroviTong's export and web movie): each
// test makes its own fixed input, runs the product's path and compares the
// SHA-256 of the file written with the digest recorded in its table.
#include <span>
#include <string>

// One recorded output: the case's name and the SHA-256 (lower-case hex) of
// the file that case writes.
struct RecordedBytes {
  const char* name;
  const char* sha256;
};

// The SHA-256 of the whole file at path in lower-case hex; empty when it
// cannot be read.
std::string FileSha256(const std::string& path);

// Expects the file at path to hash to the digest recorded for caseName in
// table (tableFile names the source file that holds the table, for the
// message). A case missing from the table fails with the digest to record.
void ExpectRecordedBytes(std::span<const RecordedBytes> table, const char* tableFile, const std::string& caseName,
                         const std::string& path);
