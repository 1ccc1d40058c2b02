#pragma once
// The block maker's work file: every loaded picture is appended to it as one
// record (int32 width, height and length = width × height × 3, then the
// pixels in the frame form), and the picture list refers to records by their
// offset. Each maker has its own file, made with a unique name in the
// picture folder and removed when the maker closes it.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct PictureRecord {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint8_t> pixels;  // width × height × 3 bytes
};

class CPictureWorkFile {
 public:
  static constexpr std::uint64_t kRecordHeaderBytes = 12;

  CPictureWorkFile() = default;
  ~CPictureWorkFile();
  CPictureWorkFile(const CPictureWorkFile&) = delete;
  CPictureWorkFile& operator=(const CPictureWorkFile&) = delete;

  // Makes a new empty work file in folder (ending in '/'). False when it
  // cannot be made; the maker then appends nothing.
  bool Create(const std::string& folder);
  // Closes and removes the file.
  void Close();
  bool IsOpen() const { return m_fd >= 0; }
  const std::string& Path() const { return m_path; }

  // Appends one record and gives its offset; nothing when the picture's size
  // is refused or the write fails (the file is cut back to where it was).
  std::optional<std::uint64_t> Append(std::int32_t width, std::int32_t height, std::span<const std::uint8_t> pixels);
  // Reads the record at offset; nothing unless its length is width × height × 3
  // and the whole record lies inside the file.
  std::optional<PictureRecord> Read(std::uint64_t offset) const;

 private:
  int m_fd = -1;
  std::string m_path;
  std::uint64_t m_end = 0;
};

// Reads one record from bytes (the header at the start); the fuzzer's entry.
std::optional<PictureRecord> ParsePictureRecord(std::span<const std::uint8_t> bytes);
