/*
 * Sets three environment variables through CScopedEnv members for the object's lifetime, and
 * writes the given bytes to a file in its own temporary folder.
 */
#include "tests/support/disk_audio_input.h"

#include <cstdint>

CDiskAudioInput::CDiskAudioInput(const std::string& bytes)
    : m_driver("SDL_AUDIODRIVER", "disk"),
      m_file("SDL_DISKAUDIOFILEIN", m_dir.File("microphone.raw")),
      // Milliseconds between two reads of the file: small, so tests run fast.
      m_delay("SDL_DISKAUDIODELAY", "1") {
  WriteFileBytes(m_dir.File("microphone.raw"), bytes);
}

std::string PcmTestPattern(std::size_t bytes) {
  // Rounds down to whole 4-byte frames: 10 bytes give 8.
  std::string pattern(bytes & ~std::size_t{3}, '\0');
  std::uint32_t state = 12345;
  for (char& byte : pattern) {
    // A fixed multiply-and-add advances the state, and each byte takes bits 16 to 23.
    state = state * 1103515245u + 12345u;
    byte = static_cast<char>(state >> 16);
  }
  return pattern;
}
