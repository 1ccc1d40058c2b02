#pragma once
// A transition written into a movie: frames compressed and silence encoded by
// the movie's writer.
#include "drovi/editing/transition_sink.h"

class CAviWriter;

class CAviTransitionSink : public ITransitionSink {
 public:
  explicit CAviTransitionSink(CAviWriter& writer) : m_writer(writer) {}
  bool WriteVideoFrame(const uint8_t* frame, uint32_t size) override;
  bool WriteSilence() override;

 private:
  CAviWriter& m_writer;
};
