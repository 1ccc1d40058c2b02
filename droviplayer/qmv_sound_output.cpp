/*
 * Passes each sound-output call unchanged to the SDL audio output it wraps. It holds that output
 * by reference, so the output must outlive it.
 */
#include "droviplayer/qmv_sound_output.h"

#include "platform/sdl_audio_output.h"

void CSdlQmvSoundOutput::Queue(const std::uint8_t* data, std::size_t length) { m_output.Queue(data, length); }
std::size_t CSdlQmvSoundOutput::QueuedBytes() const { return m_output.QueuedBytes(); }
void CSdlQmvSoundOutput::Clear() { m_output.Clear(); }
void CSdlQmvSoundOutput::SetPaused(bool paused) { m_output.SetPaused(paused); }
void CSdlQmvSoundOutput::SetVolume(int hundredthsOfDb) { m_output.SetVolume(hundredthsOfDb); }
