#include "platform/wave_in.h"

#include <SDL.h>

CWaveIn::~CWaveIn() { Close(); }

bool CWaveIn::Open(Callback callback) {
  Close();
  // SDL counts initialisations of a subsystem; an open input holds one, so
  // the sound output elsewhere in the program is not disturbed.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    m_error = SDL_GetError();
    return false;
  }
  m_subsystemHeld = true;
  m_callback = std::move(callback);
  SDL_AudioSpec wanted{};
  wanted.freq = kSampleRate;
  wanted.format = AUDIO_S16LSB;
  wanted.channels = kChannels;
  wanted.samples = 2048;
  wanted.callback = &CWaveIn::OnSdlCapture;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  // No changes allowed: SDL converts the device's own format to ours.
  m_device = SDL_OpenAudioDevice(nullptr, 1, &wanted, &obtained, 0);
  if (m_device == 0) {
    m_error = SDL_GetError();
    Close();
    return false;
  }
  SDL_PauseAudioDevice(m_device, 0);
  return true;
}

void CWaveIn::Close() {
  if (m_device != 0) {
    // Waits for SDL's capture thread to end, so no callback runs afterwards.
    SDL_CloseAudioDevice(m_device);
    m_device = 0;
  }
  if (m_subsystemHeld) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_subsystemHeld = false;
  }
  m_callback = nullptr;
}

void CWaveIn::OnSdlCapture(void* self, std::uint8_t* stream, int length) {
  auto* waveIn = static_cast<CWaveIn*>(self);
  if (length > 0 && waveIn->m_callback) waveIn->m_callback(std::span<const std::uint8_t>(stream, static_cast<size_t>(length)));
}
