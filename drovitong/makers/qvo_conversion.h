#pragma once
// One conversion of the QVO maker: the blocks the grabber hands over while
// the sound plays are appended to a temporary file beside the output, at
// most floor((end point − start) ÷ 250 ms) of them, and the file is renamed
// to the output only when the conversion is committed. WriteBlock runs on
// the graph's sound thread; Begin, Commit and Discard on the UI thread, and
// Commit and Discard only after the graph was stopped (which joins it).
#include <atomic>
#include <cstdint>
#include <string>

#include "drovitong/makers/replacing_file.h"
#include "media/pcm_block_writer.h"

class CQvoConversion : public IPcmBlockWriter {
 public:
  static constexpr std::int64_t kBlockUnits = 2500000;  // 250 ms in 100 ns units

  // The blocks that fit between start and the end point (100 ns units).
  static int BlockQuota(std::int64_t start, std::int64_t endPoint);

  // Makes the temporary file; false when it cannot be made.
  bool Begin(const std::string& output, int quota);
  void WriteBlock(const std::uint8_t* block, std::uint32_t size) override;

  bool IsActive() const { return m_active.load(); }
  bool QuotaReached() const { return m_written.load() >= m_quota.load(); }
  bool WriteFailed() const { return m_failed.load(); }
  int BlocksWritten() const { return m_written.load(); }
  int Quota() const { return m_quota.load(); }

  // Renames the file to the output; false (and no file) when a write or the
  // rename failed.
  bool Commit();
  // Removes the temporary file.
  void Discard();

 private:
  CReplacingFile m_file;
  std::atomic<bool> m_active{false};
  std::atomic<bool> m_failed{false};
  std::atomic<int> m_written{0};
  std::atomic<int> m_quota{0};
};
