#pragma once
// The index of a web movie: one append-only list of sound records and one of
// video records, in file order. The walking thread appends while the player
// reads; a node is complete before the count that publishes it grows.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

struct QmvNode {
  std::uint32_t number = 0;  // 1, 2, 3 ... in file order
  std::uint32_t flags = 0;   // video: index flags (0x10 key frame)
  std::uint32_t length = 0;  // payload bytes
  std::uint64_t position = 0;  // file offset of the payload

  bool operator==(const QmvNode&) const = default;
};

class CQmvNodeList {
 public:
  // Appends a node numbered after the last one and returns it.
  QmvNode Append(std::uint32_t flags, std::uint32_t length, std::uint64_t position);
  std::uint32_t Count() const { return m_count.load(std::memory_order_acquire); }
  // Node number (1-based); nothing when not indexed.
  std::optional<QmvNode> At(std::uint32_t number) const;
  // Every node so far, for checks and benchmarks.
  std::vector<QmvNode> Snapshot() const;

  // Sound nodes: whether the chunk has been queued for playing.
  void MarkSent(std::uint32_t number);
  bool IsSent(std::uint32_t number) const;
  std::uint32_t SentCount() const;

 private:
  mutable std::mutex m_mutex;
  std::vector<QmvNode> m_nodes;
  std::vector<bool> m_sent;
  std::atomic<std::uint32_t> m_count{0};
};
