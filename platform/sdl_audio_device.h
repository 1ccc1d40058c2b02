#pragma once
// One open SDL audio device (playback or capture) together with the hold on
// SDL's audio subsystem that it needs. SDL counts subsystem initialisations,
// so the sound output and the microphone open and close independently.
#include <cstdint>
#include <string>

struct SDL_AudioSpec;

class CSdlAudioDevice {
 public:
  CSdlAudioDevice() = default;
  ~CSdlAudioDevice() { Close(); }
  CSdlAudioDevice(const CSdlAudioDevice&) = delete;
  CSdlAudioDevice& operator=(const CSdlAudioDevice&) = delete;

  // Opens the default device with exactly the wanted format (SDL converts).
  // On failure *error holds SDL's text and nothing stays held.
  bool Open(bool capture, const SDL_AudioSpec& wanted, std::string* error);
  // Closes the device, which waits for SDL's audio thread to finish any
  // callback, then releases the subsystem.
  void Close();

  std::uint32_t Id() const { return m_device; }
  bool IsOpen() const { return m_device != 0; }

 private:
  std::uint32_t m_device = 0;
  bool m_subsystemHeld = false;
};
