#pragma once
// SDL's disk audio driver as the capture device: the "microphone" plays a raw
// file of 48000 Hz 16-bit stereo bytes, then silence.
#include <cstddef>
#include <string>

#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

class CDiskAudioInput {
 public:
  explicit CDiskAudioInput(const std::string& bytes);

 private:
  CTempDir m_dir;
  CScopedEnv m_driver;
  CScopedEnv m_file;
  CScopedEnv m_delay;
};

// Bytes that differ from block to block and within a block, so a lost,
// doubled or reordered piece shows (a whole number of 4-byte frames).
std::string PcmTestPattern(std::size_t bytes);
