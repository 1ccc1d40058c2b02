#pragma once
// One line of the block maker's picture list: the picture's name (a file
// name, or "<block>[n]" for a picture taken from a block), where its record
// lies in the work file, the folder it came from, and its pixels while the
// record is loaded. The entry owns its pixels.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CPictureWorkFile;

class CPictureEntry {
 public:
  static constexpr std::size_t kMaxNameBytes = 511;

  CPictureEntry() = default;
  virtual ~CPictureEntry() = default;
  CPictureEntry(const CPictureEntry&) = delete;
  CPictureEntry& operator=(const CPictureEntry&) = delete;

  // Stores the record's offset and folder, and the name cut to 511 bytes at
  // a character boundary.
  void SetRecord(std::uint64_t offset, std::string folder, std::string_view name);
  // Loads the record's pixels (a second load replaces the first). False, with
  // no pixels, when the record cannot be read.
  bool LoadRecord(const CPictureWorkFile& workFile);
  void FreePixels();

  const std::string& Name() const { return m_name; }
  const std::string& Folder() const { return m_folder; }
  std::uint64_t Offset() const { return m_offset; }
  bool HasPixels() const { return !m_pixels.empty(); }
  const std::vector<std::uint8_t>& Pixels() const { return m_pixels; }
  std::int32_t Width() const { return m_width; }
  std::int32_t Height() const { return m_height; }

  CPictureEntry* Next() const { return m_next; }
  CPictureEntry* Previous() const { return m_previous; }

 private:
  friend class CPictureList;

  std::string m_name;
  std::uint64_t m_offset = 0;
  std::vector<std::uint8_t> m_pixels;
  std::int32_t m_width = 0;
  std::int32_t m_height = 0;
  std::string m_folder;
  CPictureEntry* m_next = nullptr;
  CPictureEntry* m_previous = nullptr;
};

// Cuts text to at most maxBytes without splitting a UTF-8 character.
std::string CutAtCharacter(std::string_view text, std::size_t maxBytes);
