#include "platform/sdl_audio_device.h"

#include <SDL.h>

bool CSdlAudioDevice::Open(bool capture, const SDL_AudioSpec& wanted, std::string* error) {
  Close();
  // SDL would otherwise take SIGINT and SIGTERM for quit events that no
  // program of the suite reads, and a terminated program would go on.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error != nullptr) *error = SDL_GetError();
    return false;
  }
  m_subsystemHeld = true;
  SDL_AudioSpec obtained{};
  m_device = SDL_OpenAudioDevice(nullptr, capture ? 1 : 0, &wanted, &obtained, 0);
  if (m_device == 0) {
    if (error != nullptr) *error = SDL_GetError();
    Close();
    return false;
  }
  return true;
}

void CSdlAudioDevice::Close() {
  if (m_device != 0) {
    SDL_CloseAudioDevice(m_device);
    m_device = 0;
  }
  if (m_subsystemHeld) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_subsystemHeld = false;
  }
}
