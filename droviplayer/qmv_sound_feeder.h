#pragma once
// The thread that keeps a web movie's sound playing: it keeps four 250 ms
// chunks queued on the output, reading each chunk, converting it from AC-3
// to a 48000-byte PCM block (a chunk that fails to convert plays as
// silence; a movie's last chunk, which also carries the rest of its final
// AC-3 frame, gives that much more), queueing it and marking it sent, then sleeps until the next one
// fits. A chunk not indexed yet is waited for (no polling); when it never
// will be, the thread ends. Only this thread converts; Stop joins it, so a
// caller may then clear the output and reset the codec.
#include <atomic>
#include <cstdint>
#include <functional>
#include <stop_token>
#include <thread>
#include <vector>

class CAcmAudioCodec;
class CQmvNodeList;
class CQmvStreamFile;
class IClock;
class IQmvSoundOutput;

// Waits until sound chunk number is indexed or stop is requested; false when
// the chunk is not there (the index ended without it, or stopped).
using QmvChunkWait = std::function<bool(std::uint32_t number, std::stop_token stop)>;

class CQmvSoundFeeder {
 public:
  static constexpr int kQueuedChunks = 4;
  static constexpr std::size_t kChunkBytes = 48000;
  static constexpr std::int64_t kBytesPerMs = 192;
  // The AC-3 bytes of one block, and the most a chunk carries: a block and
  // the rest of a final frame.
  static constexpr std::size_t kBlockChunkBytes = 12000;
  static constexpr std::size_t kLongestChunk = kBlockChunkBytes + 1536;

  CQmvSoundFeeder(const CQmvStreamFile& file, CQmvNodeList& sound, CAcmAudioCodec& codec, IQmvSoundOutput& output,
                  IClock& clock, QmvChunkWait waitForChunk);
  ~CQmvSoundFeeder();
  CQmvSoundFeeder(const CQmvSoundFeeder&) = delete;
  CQmvSoundFeeder& operator=(const CQmvSoundFeeder&) = delete;

  // Feeds from sound chunk number first (1-based) on.
  void Start(std::uint32_t first);
  void Stop();
  // The chunk number the feeder takes next.
  std::uint32_t NextChunk() const { return m_next.load(); }

 private:
  void Run(std::stop_token stop);
  void FeedChunk(std::uint32_t number);
  // Converts m_chunk into m_pcm; false when it is too long or the codec fails.
  bool ConvertChunk(std::uint32_t& converted);

  const CQmvStreamFile& m_file;
  CQmvNodeList& m_sound;
  CAcmAudioCodec& m_codec;
  IQmvSoundOutput& m_output;
  IClock& m_clock;
  QmvChunkWait m_waitForChunk;
  std::atomic<std::uint32_t> m_next{1};
  std::vector<std::uint8_t> m_chunk;
  std::vector<std::uint8_t> m_pcm;
  std::jthread m_thread;
};
