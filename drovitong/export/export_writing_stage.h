#pragma once
// The second of an export's two stages: a thread that compresses and writes
// what the composing thread hands it, in the order handed, while the next
// frames are being composed. The hand-off is a bounded locked queue: the
// composer waits while it is full, the writing thread while it is empty, and
// both waits end when the queue closes (the composer has handed its last
// chunk, or a write failed). Frame buffers go round: a written frame's buffer
// comes back to the composer for a later frame, so no frame is copied on its
// way to the writer.
//
// The writer belongs to the stage from construction until Finish returns:
// the composing thread must not touch it meanwhile.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

#include "platform/locked_queue.h"

class CTongAviWriter;

class CExportWritingStage {
 public:
  // Chunks (sound blocks and frames) waiting for the writer at most.
  static constexpr std::size_t kQueuedChunks = 6;

  // Starts the writing thread; each frame written adds one to framesWritten.
  CExportWritingStage(CTongAviWriter& writer, std::atomic<std::int32_t>& framesWritten);
  // Finishes (writes what was handed) if Finish was not called.
  ~CExportWritingStage();
  CExportWritingStage(const CExportWritingStage&) = delete;
  CExportWritingStage& operator=(const CExportWritingStage&) = delete;

  // A buffer of bytes for the next frame (its old contents undefined): a
  // written frame's, or a new one.
  std::vector<std::uint8_t> TakeFrameBuffer(std::size_t bytes);
  // Hands over a block's sound (copied) or a composed frame (moved); waits
  // for room. False once a write has failed: nothing more will be written.
  bool SendSound(const std::uint8_t* pcm, std::size_t bytes);
  bool SendFrame(std::vector<std::uint8_t> frame);
  // No more chunks: waits for those handed so far to be written and ends the
  // thread. True when every write succeeded.
  bool Finish();

 private:
  struct Chunk {
    bool picture = false;
    std::vector<std::uint8_t> bytes;
  };
  void Run();

  CTongAviWriter& m_writer;
  std::atomic<std::int32_t>& m_framesWritten;
  CLockedQueue<Chunk> m_chunks{kQueuedChunks};
  // Buffers of written frames; every frame buffer is composed, queued, being
  // written or here, so a few more than the queue holds are enough.
  CLockedQueue<std::vector<std::uint8_t>> m_spareFrames{kQueuedChunks + 2};
  std::atomic<bool> m_failed{false};
  std::thread m_thread;  // last: started once the rest is in place
};
