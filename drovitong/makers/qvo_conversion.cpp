/*
 * Counts 250 ms sound blocks into a replacing file. Writes are refused when the conversion is
 * inactive, has failed, is past its quota, or the block has the wrong size. Commit turns the file
 * into the output and Discard drops it.
 */
#include "drovitong/makers/qvo_conversion.h"

#include <algorithm>
#include <climits>

#include "media/pcm_block.h"

int CQvoConversion::BlockQuota(std::int64_t start, std::int64_t endPoint) {
  if (endPoint <= start) return 0;
  // Example: 0 to 10,000,000 units (one second) gives 4 blocks; a count above INT_MAX is capped
  // there.
  return static_cast<int>(std::min<std::int64_t>((endPoint - start) / kBlockUnits, INT_MAX));
}

bool CQvoConversion::Begin(const std::string& output, int quota) {
  if (!m_file.Open(output)) return false;
  // Counters are reset only after the file opened, so a failed Begin leaves the previous state as
  // it was.
  m_failed = false;
  m_written = 0;
  m_quota = quota;
  m_active = true;
  return true;
}

void CQvoConversion::WriteBlock(const std::uint8_t* block, std::uint32_t size) {
  // Blocks of any size other than kPcmBlockBytes are dropped without marking a failure.
  if (!m_active.load() || m_failed.load() || size != kPcmBlockBytes) return;
  if (m_written.load() >= m_quota.load()) return;
  if (!m_file.Write(block, size)) {
    // The first failed write stops every later write, and Commit then discards the file.
    m_failed = true;
    return;
  }
  m_written.fetch_add(1);
}

bool CQvoConversion::Commit() {
  // Clearing m_active first turns any late WriteBlock into a no-op.
  m_active = false;
  if (m_failed.load()) {
    m_file.Discard();
    return false;
  }
  return m_file.Commit();
}

void CQvoConversion::Discard() {
  m_active = false;
  m_file.Discard();
}
