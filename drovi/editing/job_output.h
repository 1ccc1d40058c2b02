#pragma once
// The output movie of a join or a conversion: chunks copied from the clips
// and frames and silence encoded anew, written through one CAviWriter. Where
// encoding follows copied chunks the encoders start afresh: the first frame
// encoded after copied video is a key frame (a decoder holds the copied
// clip's picture, not the compressor's last one), and the first block
// encoded after copied sound starts a new AC-3 stream on a frame boundary.
#include <cstdint>
#include <span>

#include "drovi/editing/avi_transition_sink.h"
#include "drovi/editing/transition_sink.h"

class CAviWriter;

class CJobOutput : public ITransitionSink {
 public:
  explicit CJobOutput(CAviWriter& writer);

  // A video chunk of a clip with its own index flags.
  bool CopyVideo(std::span<const uint8_t> chunk, uint32_t indexFlags);
  // A one-byte delta chunk: decoders keep showing the picture they hold.
  bool WritePlaceholderFrame();
  // A sound chunk of a clip, already AC-3.
  bool CopySound(std::span<const uint8_t> chunk);
  // One raw W x H frame, compressed.
  bool WriteVideoFrame(const uint8_t* frame, uint32_t size) override;
  // One silent 250 ms block, encoded.
  bool WriteSilence() override;

  CAviWriter& Writer() { return m_writer; }

 private:
  CAviWriter& m_writer;
  CAviTransitionSink m_encoded;
  bool m_videoCopied = false;
  bool m_soundCopied = false;
};
