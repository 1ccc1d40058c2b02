/*
 * A mutex guards both vectors, which Append grows together so they keep the same length; the
 * atomic count lets readers check progress without taking the lock.
 */
#include "media/qmv_stream_nodes.h"

#include <algorithm>

QmvNode CQmvNodeList::Append(std::uint32_t flags, std::uint32_t length, std::uint64_t position) {
  std::lock_guard lock(m_mutex);
  // Numbers run from 1, so node n sits at index n − 1 in both vectors.
  QmvNode node{static_cast<std::uint32_t>(m_nodes.size() + 1), flags, length, position};
  m_nodes.push_back(node);
  m_sent.push_back(false);
  // Stored after the push with release order, so a reader that sees count n through Count finds
  // node n through At.
  m_count.store(node.number, std::memory_order_release);
  return node;
}

std::optional<QmvNode> CQmvNodeList::At(std::uint32_t number) const {
  std::lock_guard lock(m_mutex);
  if (number == 0 || number > m_nodes.size()) return std::nullopt;
  return m_nodes[number - 1];
}

std::vector<QmvNode> CQmvNodeList::Snapshot() const {
  std::lock_guard lock(m_mutex);
  return m_nodes;
}

void CQmvNodeList::MarkSent(std::uint32_t number) {
  std::lock_guard lock(m_mutex);
  if (number >= 1 && number <= m_sent.size()) m_sent[number - 1] = true;
}

bool CQmvNodeList::IsSent(std::uint32_t number) const {
  std::lock_guard lock(m_mutex);
  return number >= 1 && number <= m_sent.size() && m_sent[number - 1];
}

std::uint32_t CQmvNodeList::SentCount() const {
  std::lock_guard lock(m_mutex);
  return static_cast<std::uint32_t>(std::count(m_sent.begin(), m_sent.end(), true));
}
