/*
 * Keeps one list entry's record location, folder and name, and loads or drops its pixels from the
 * work file on demand.
 */
#include "drovitong/makers/picture_entry.h"

#include "drovitong/makers/picture_work_file.h"

std::string CutAtCharacter(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return std::string(text);
  // end indexes the first byte to be dropped. With maxBytes 511 and a 3-byte character at bytes
  // 510 to 512, text[511] is a continuation byte, so end falls back to 510 and 510 bytes are kept.
  std::size_t end = maxBytes;
  // Step back over continuation bytes (10xxxxxx) to the start of a character.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return std::string(text.substr(0, end));
}

void CPictureEntry::SetRecord(std::uint64_t offset, std::string folder, std::string_view name) {
  m_offset = offset;
  m_folder = std::move(folder);
  m_name = CutAtCharacter(name, kMaxNameBytes);
}

bool CPictureEntry::LoadRecord(const CPictureWorkFile& workFile) {
  // Pixels are dropped first, so a failed read leaves the entry empty with zero sides.
  FreePixels();
  auto record = workFile.Read(m_offset);
  if (!record) return false;
  m_width = record->width;
  m_height = record->height;
  m_pixels = std::move(record->pixels);
  return true;
}

void CPictureEntry::FreePixels() {
  m_pixels.clear();
  // shrink_to_fit asks for the buffer to be released, not just emptied.
  m_pixels.shrink_to_fit();
  m_width = 0;
  m_height = 0;
}
