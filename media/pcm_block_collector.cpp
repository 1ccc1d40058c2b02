/*
 * Holds a partial block between pieces; each block is handed out either straight from the caller's
 * piece or from the internal buffer.
 */
#include "media/pcm_block_collector.h"

#include <algorithm>
#include <cstring>

void CPcmBlockCollector::SetBlockBytes(std::size_t blockBytes) {
  m_blockBytes = blockBytes;
  m_buffer.assign(blockBytes, 0);
  m_fill = 0;
}

void CPcmBlockCollector::Reset() {
  std::fill(m_buffer.begin(), m_buffer.end(), std::uint8_t{0});
  m_fill = 0;
}

void CPcmBlockCollector::Push(const std::uint8_t* data, std::size_t length, const BlockHandler& onBlock) {
  if (m_blockBytes == 0 || data == nullptr) return;
  while (length > 0) {
    // Nothing is copied only when nothing is pending: with 44100-byte blocks, an empty buffer and
    // a 100000-byte piece, two blocks go straight out and 11800 bytes are copied to wait.
    if (m_fill == 0 && length >= m_blockBytes) {
      // A whole block straight from the piece.
      onBlock(data);
      data += m_blockBytes;
      length -= m_blockBytes;
      continue;
    }
    const std::size_t take = std::min(length, m_blockBytes - m_fill);
    std::memcpy(m_buffer.data() + m_fill, data, take);
    m_fill += take;
    data += take;
    length -= take;
    if (m_fill == m_blockBytes) {
      onBlock(m_buffer.data());
      m_fill = 0;
    }
  }
}
