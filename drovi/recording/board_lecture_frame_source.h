#pragma once
// The whiteboard as the lecture engine's picture source: each call renders
// the board (or grabs the screen under its hole in capture mode) into the
// producer's 640 × 480 frame buffer.
#include "drovi/recording/lecture_frame_source.h"
#include "drovi/whiteboard/board_frame_producer.h"

class CBoardLectureFrameSource : public ILectureFrameSource {
 public:
  explicit CBoardLectureFrameSource(CBoardFrameProducer& producer) : m_producer(producer) {}

  std::span<const std::uint8_t> CaptureFrame() override { return m_producer.CaptureFrame(); }

 private:
  CBoardFrameProducer& m_producer;
};
