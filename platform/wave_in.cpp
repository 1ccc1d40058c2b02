#include "platform/wave_in.h"

#include <SDL.h>

CWaveIn::~CWaveIn() { Close(); }

bool CWaveIn::Open(Callback callback) {
  Close();
  m_callback = std::move(callback);
  SDL_AudioSpec wanted{};
  wanted.freq = kSampleRate;
  wanted.format = AUDIO_S16LSB;
  wanted.channels = kChannels;
  wanted.samples = 2048;
  wanted.callback = &CWaveIn::OnSdlCapture;
  wanted.userdata = this;
  // No changes allowed: SDL converts the device's own format to ours.
  if (!m_device.Open(/*capture=*/true, wanted, &m_error)) {
    m_callback = nullptr;
    return false;
  }
  SDL_PauseAudioDevice(m_device.Id(), 0);
  return true;
}

void CWaveIn::Close() {
  // Waits for SDL's capture thread to end, so no callback runs afterwards.
  m_device.Close();
  m_callback = nullptr;
}

void CWaveIn::OnSdlCapture(void* self, std::uint8_t* stream, int length) {
  auto* waveIn = static_cast<CWaveIn*>(self);
  if (length > 0 && waveIn->m_callback) waveIn->m_callback(std::span<const std::uint8_t>(stream, static_cast<size_t>(length)));
}
