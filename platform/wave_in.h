#pragma once
// Sound input from the default capture device through SDL2: 48000 Hz, 16-bit
// signed little-endian, stereo (SDL converts from whatever the device gives).
// SDL calls back on its own capture thread with pieces of any size.
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "platform/sdl_audio_device.h"

class CWaveIn {
 public:
  // Called on SDL's capture thread with the next recorded bytes (whole frames
  // of four bytes).
  using Callback = std::function<void(std::span<const std::uint8_t>)>;

  static constexpr int kSampleRate = 48000;
  static constexpr int kChannels = 2;

  CWaveIn() = default;
  ~CWaveIn();
  CWaveIn(const CWaveIn&) = delete;
  CWaveIn& operator=(const CWaveIn&) = delete;

  // Opens the default capture device and starts recording. False (with
  // LastError) when there is no sound system or no capture device.
  bool Open(Callback callback);
  // Stops recording; no callback runs once Close has returned.
  void Close();
  bool IsOpen() const { return m_device.IsOpen(); }
  const std::string& LastError() const { return m_error; }

 private:
  static void OnSdlCapture(void* self, std::uint8_t* stream, int length);

  CSdlAudioDevice m_device;
  Callback m_callback;
  std::string m_error;
};
