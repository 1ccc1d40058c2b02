#pragma once
// Gathers a stream of PCM bytes, delivered in pieces of any size, into
// blocks of a fixed number of bytes (250 ms of the source). A piece larger
// than a block completes as many blocks as it holds; the rest waits for the
// next piece.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class CPcmBlockCollector {
 public:
  using BlockHandler = std::function<void(const std::uint8_t* block)>;

  // Sizes the collection buffer (zeroed) and empties it.
  void SetBlockBytes(std::size_t blockBytes);
  std::size_t BlockBytes() const { return m_blockBytes; }
  // Bytes waiting for the rest of their block.
  std::size_t Fill() const { return m_fill; }

  // Calls onBlock with every block completed by the piece.
  void Push(const std::uint8_t* data, std::size_t length, const BlockHandler& onBlock);
  void Reset();

 private:
  std::size_t m_blockBytes = 0;
  std::size_t m_fill = 0;
  std::vector<std::uint8_t> m_buffer;
};
