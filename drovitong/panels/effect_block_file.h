#pragma once
// A rendered effect's block file, made whole or not at all. The header and
// the pictures go to a temporary file beside "[DroImgBlock]<time>.pbl" in
// the picture folder; Publish gives it that name, or the first free "(n)"
// variant, never replacing a file, once every picture is in. Until then, and
// after any failure or a Discard, the folder keeps nothing of it.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

class CEffectBlockFile {
 public:
  CEffectBlockFile() = default;
  ~CEffectBlockFile() { Discard(); }
  CEffectBlockFile(const CEffectBlockFile&) = delete;
  CEffectBlockFile& operator=(const CEffectBlockFile&) = delete;

  // Names the block and creates its temporary file with the header; false
  // when the folder is missing or not writable or the size is refused.
  bool Create(const std::string& pictureFolder, std::int32_t frames, std::int32_t width, std::int32_t height);
  // Writes the next picture (frame form, width × height × 3 bytes); false
  // for a wrong size, a picture too many or a failed write.
  bool WriteFrame(std::span<const std::uint8_t> pixels);
  // With every picture written: flushed to the disk and renamed to a free
  // name. False, the temporary file removed, when anything failed.
  bool Publish();
  // Removes the temporary file (nothing after Publish succeeded).
  void Discard();

  // The block's name: the stamped name until Publish, then the name it got.
  const std::string& Path() const { return m_path; }

  // For tests: every file written after this call fails once failAfter of
  // its bytes are written, as a full disk would. Thread-safe.
  static void SetWriteFaultForTesting(std::optional<std::uint64_t> failAfter);

 private:
  int m_fd = -1;
  std::string m_tempPath;
  std::string m_path;
  std::int32_t m_frames = 0;
  std::int32_t m_written = 0;
  std::uint64_t m_frameBytes = 0;

  bool WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes);
};
