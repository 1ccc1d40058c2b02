#pragma once
// CFrameRecord: one PCM block or one RGB24 frame on its way from a producer
// (microphone, sink filter, sample grabber) to a consumer (movie composer,
// lecture engine), with its time stamp and its links in the consumer's
// two-way queue, and the in-place sound operations on a block: level and
// blending with a partner block (the recorders' echo).
//
// Queues cross threads: a producer fills a record completely, sets its prev
// and then publishes it with SetNext on the tail (a release store); a reader
// follows Next (an acquire load) and so sees everything written before. The
// tag and the mixed flag are atomics, so a consumer may mark a record that
// another thread watches. The record owns its data buffer only; destroying it
// never touches its neighbours.
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>

class CFrameRecord {
 public:
  static constexpr float kDefaultMixRatio = 0.3f;

  CFrameRecord();
  virtual ~CFrameRecord();
  CFrameRecord(const CFrameRecord&) = delete;
  CFrameRecord& operator=(const CFrameRecord&) = delete;

  // Copies size bytes into a new buffer owned by the record (an earlier
  // buffer is released), stores the time both as m_time and as m_realTime
  // and returns size. Null bytes leave the new buffer zero-filled.
  std::uint32_t SetData(std::uint32_t time, const void* bytes, std::uint32_t size);
  // Releases the buffer; Data() is null afterwards and Size() keeps the byte
  // count the record carried.
  void FreeData();

  std::uint8_t* Data() { return m_data.get(); }
  const std::uint8_t* Data() const { return m_data.get(); }
  std::uint32_t Size() const { return m_size; }

  // Applies a sound level to the 16-bit samples in place: 0 clears every
  // byte, 1..14 divide each sample (truncating toward zero) by
  // 2^((16 - level) / 2), 15 and 16 leave it unchanged. Levels above 16
  // count as 16, below 0 as 0.
  void ScaleVolume(int level);

  // Blends the prev record's samples into this record's in place:
  // s = trunc(s * (1 - r) + p * r) with r = m_mixRatio. Nothing happens
  // without a prev record or when it has no data; a shorter partner blends
  // only the samples it has.
  void MixWithPartner();
  // The same blend with the caller's samples; only as many samples as both
  // hold are blended.
  void MixWithBuffer(std::span<const std::int16_t> partner);

  // The following record of the queue (acquire), null while there is none.
  CFrameRecord* Next() const { return m_next.load(std::memory_order_acquire); }
  // Publishes the following record (release): everything written to it
  // before this call is visible to a reader that finds it through Next.
  void SetNext(CFrameRecord* next) { m_next.store(next, std::memory_order_release); }
  // Appends this record after tail (which may be null for the first record of
  // a queue): sets m_prev, then publishes this record as tail's next. Call it
  // once the record is completely filled.
  void LinkAfter(CFrameRecord* tail);

  std::atomic<std::int32_t> m_tag{0};  // state or kind code set by the consumer
  double m_realTime = 0.0;             // time stamp in milliseconds as a real number
  std::uint32_t m_time = 0;            // time stamp in ms as given (or a consumer's block counter)
  float m_mixRatio = kDefaultMixRatio; // weight of the partner in the blends
  std::int32_t m_level = 16;           // level the consumer applied to this block
  std::int32_t m_blockNumber = 0;      // a consumer's own block number
  std::int32_t m_repeatCount = 0;      // placeholder chunks that follow this video frame
  std::atomic<std::int32_t> m_mixed{0};  // 1 once a consumer mixed a second source in
  CFrameRecord* m_prev = nullptr;      // preceding record; the echo partner. Set before publishing.

 private:
  void Blend(const std::uint8_t* partner, std::uint32_t partnerBytes);

  std::unique_ptr<std::uint8_t[]> m_data;
  std::uint32_t m_size = 0;
  std::atomic<CFrameRecord*> m_next{nullptr};
};
