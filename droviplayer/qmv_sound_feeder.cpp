/*
 * Keeps the output's sound queue filled from a separate thread. Start stops any running thread,
 * sets the next chunk and starts Run. While the queue has room, Run reads the next indexed chunk,
 * converts it through FeedChunk and queues the PCM. When the next chunk is not indexed, it blocks
 * in the wait callback and ends once that returns false. m_next is atomic so NextChunk can be read
 * from other threads while Run advances it.
 */
#include "droviplayer/qmv_sound_feeder.h"

#include <algorithm>

#include "droviplayer/qmv_sound_output.h"
#include "media/acm_audio_codec.h"
#include "media/qmv_stream_file.h"
#include "media/qmv_stream_nodes.h"
#include "platform/clock.h"

CQmvSoundFeeder::CQmvSoundFeeder(const CQmvStreamFile& file, CQmvNodeList& sound, CAcmAudioCodec& codec,
                                 IQmvSoundOutput& output, IClock& clock, QmvChunkWait waitForChunk)
    : m_file(file),
      m_sound(sound),
      m_codec(codec),
      m_output(output),
      m_clock(clock),
      m_waitForChunk(std::move(waitForChunk)),
      m_pcm(2 * kChunkBytes) {}

CQmvSoundFeeder::~CQmvSoundFeeder() { Stop(); }

void CQmvSoundFeeder::Start(std::uint32_t first) {
  // Joining first means only one thread runs and m_next is never changed under a running thread.
  Stop();
  // Chunk numbers are 1-based, so 0 is taken as 1.
  m_next = std::max<std::uint32_t>(first, 1);
  m_thread = std::jthread([this](std::stop_token stop) { Run(stop); });
}

void CQmvSoundFeeder::Stop() {
  if (!m_thread.joinable()) return;
  m_thread.request_stop();
  m_thread.join();
}

void CQmvSoundFeeder::Run(std::stop_token stop) {
  // room is 3 × 48000 = 144000 bytes, and a chunk is fed only while queued ≤ room, so at most four
  // chunks are queued right after feeding.
  const std::size_t room = (kQueuedChunks - 1) * kChunkBytes;
  while (!stop.stop_requested()) {
    const std::size_t queued = m_output.QueuedBytes();
    if (queued > room) {
      // Sleep until the output has played enough for one more chunk.
      m_clock.SleepMs(static_cast<std::int64_t>(queued - room + kBytesPerMs - 1) / kBytesPerMs, stop);
      continue;
    }
    const std::uint32_t number = m_next.load();
    if (number > m_sound.Count()) {
      if (!m_waitForChunk || !m_waitForChunk(number, stop)) return;  // the sound has run out
      continue;
    }
    FeedChunk(number);
    // Advanced only after the chunk is queued, so a Stop before this line makes the chunk the
    // resume point.
    m_next = number + 1;
  }
}

bool CQmvSoundFeeder::ConvertChunk(std::uint32_t& converted) {
  // A 250 ms chunk, or a stream's last one with the rest of its final AC-3
  // frame: converted a block's worth at a time.
  if (m_chunk.empty() || m_chunk.size() > kLongestChunk) return false;
  converted = 0;
  for (std::size_t at = 0; at < m_chunk.size(); at += kBlockChunkBytes) {
    const auto piece = static_cast<std::uint32_t>(std::min(kBlockChunkBytes, m_chunk.size() - at));
    std::uint32_t made = 0;
    // converted is also the write offset into m_pcm. A 13536-byte chunk goes in as pieces of 12000
    // and 1536 bytes.
    if (!m_codec.Convert(m_chunk.data() + at, m_pcm.data() + converted, piece, made)) return false;
    converted += made;
  }
  // A conversion that yields no bytes counts as a failure, so the chunk plays as silence.
  return converted > 0;
}

void CQmvSoundFeeder::FeedChunk(std::uint32_t number) {
  const auto node = m_sound.At(number);
  std::uint32_t converted = 0;
  bool played = false;
  if (node) {
    m_chunk.resize(node->length);
    played = m_file.ReadAt(node->position, m_chunk) && ConvertChunk(converted);
  }
  if (!played) {
    // A chunk that could not be read or converted queues 48000 zero bytes, so the sound keeps its
    // 250 ms per chunk.
    std::fill_n(m_pcm.begin(), kChunkBytes, std::uint8_t{0});
    converted = kChunkBytes;
  }
  m_output.Queue(m_pcm.data(), converted);
  // Marked sent even when silence was queued, so the sent count keeps pace with the feeder.
  m_sound.MarkSent(number);
}
