/*
 * Each grabbed buffer feeds the converter, and each finished block goes to the writer set at that
 * moment, or is dropped when none is set.
 */
#include "media/tong_audio_grabber_callback.h"

void CTongAudioGrabberCallback::BufferCB(double, const std::uint8_t* buffer, std::size_t length) {
  m_converter.Push(buffer, length, [this](const std::uint8_t* block, std::size_t size) {
    if (IPcmBlockWriter* writer = m_writer.load()) writer->WriteBlock(block, static_cast<std::uint32_t>(size));
  });
}
