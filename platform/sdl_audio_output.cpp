/*
 * Copies incoming 16-bit sound into a reused buffer, scales it by the current volume and queues it
 * on the SDL device. Silence, clearing, pausing and the queued-byte count act on that same queue,
 * and each call does nothing while the device is closed.
 */
#include "platform/sdl_audio_output.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

void ApplyVolume(std::int16_t* samples, std::size_t count, int hundredthsOfDb) {
  if (hundredthsOfDb >= 0) return;
  if (hundredthsOfDb <= -10000) {
    std::fill(samples, samples + count, std::int16_t{0});
    return;
  }
  // Amplitude gain is 10^(dB/20) with dB = value/100; for example, -600 gives 10^-0.3, about 0.5.
  const double gain = std::pow(10.0, hundredthsOfDb / 2000.0);
  for (std::size_t i = 0; i < count; ++i)
    samples[i] = static_cast<std::int16_t>(std::lround(samples[i] * gain));
}

CSdlAudioOutput::~CSdlAudioOutput() { Close(); }

bool CSdlAudioOutput::Open(int sampleRate, int channels) {
  SDL_AudioSpec wanted{};
  wanted.freq = sampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = static_cast<Uint8>(channels);
  wanted.samples = 1024;
  if (!m_device.Open(/*capture=*/false, wanted, &m_error)) return false;
  // Two bytes per sample: 44100 Hz stereo gives 176400 bytes per second, which QueueSilence uses.
  m_bytesPerSecond = sampleRate * channels * 2;
  return true;
}

void CSdlAudioOutput::Close() { m_device.Close(); }

void CSdlAudioOutput::SetVolume(int hundredthsOfDb) { m_volume = std::clamp(hundredthsOfDb, -10000, 0); }

void CSdlAudioOutput::Queue(const std::uint8_t* data, std::size_t length) {
  if (!m_device.IsOpen() || length < 2) return;
  // An odd trailing byte is dropped, so only whole samples are scaled.
  const std::size_t count = length / 2;
  m_scaled.resize(count);
  std::memcpy(m_scaled.data(), data, count * 2);
  ApplyVolume(m_scaled.data(), count, m_volume);
  SDL_QueueAudio(m_device.Id(), m_scaled.data(), static_cast<Uint32>(count * 2));
}

void CSdlAudioOutput::QueueSilence(std::int64_t milliseconds) {
  if (!m_device.IsOpen() || milliseconds <= 0) return;
  std::size_t bytes = static_cast<std::size_t>(m_bytesPerSecond * milliseconds / 1000);
  // Rounded down to a multiple of four bytes (150 becomes 148), which keeps mono and stereo 16-bit
  // data on a frame boundary.
  bytes &= ~std::size_t{3};
  std::vector<std::uint8_t> silence(bytes, 0);
  SDL_QueueAudio(m_device.Id(), silence.data(), static_cast<Uint32>(silence.size()));
}

void CSdlAudioOutput::Clear() {
  if (m_device.IsOpen()) SDL_ClearQueuedAudio(m_device.Id());
}

void CSdlAudioOutput::SetPaused(bool paused) {
  if (m_device.IsOpen()) SDL_PauseAudioDevice(m_device.Id(), paused ? 1 : 0);
}

std::size_t CSdlAudioOutput::QueuedBytes() const {
  return m_device.IsOpen() ? SDL_GetQueuedAudioSize(m_device.Id()) : 0;
}
