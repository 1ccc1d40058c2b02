#pragma once
// Plays 16-bit PCM through an SDL2 playback device. Sound is queued (no SDL
// callback thread touches our objects) and scaled by a volume in hundredths
// of a decibel on the way in.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdl_audio_device.h"

class CSdlAudioOutput {
 public:
  CSdlAudioOutput() = default;
  ~CSdlAudioOutput();
  CSdlAudioOutput(const CSdlAudioOutput&) = delete;
  CSdlAudioOutput& operator=(const CSdlAudioOutput&) = delete;

  // Opens the default playback device for interleaved 16-bit samples; starts
  // paused. False (with LastError) when there is no device.
  bool Open(int sampleRate, int channels);
  void Close();
  bool IsOpen() const { return m_device.IsOpen(); }
  const std::string& LastError() const { return m_error; }

  // Volume in hundredths of a decibel: 0 unchanged, -10000 or less silent.
  void SetVolume(int hundredthsOfDb);
  int Volume() const { return m_volume.load(); }

  void Queue(const std::uint8_t* data, std::size_t length);
  void QueueSilence(std::int64_t milliseconds);
  void Clear();
  void SetPaused(bool paused);
  // Bytes queued and not yet played (0 when closed).
  std::size_t QueuedBytes() const;

 private:
  CSdlAudioDevice m_device;
  int m_bytesPerSecond = 0;
  std::atomic<int> m_volume{0};
  std::vector<std::int16_t> m_scaled;
  std::string m_error;
};

// Applies a volume in hundredths of a decibel to 16-bit samples in place.
void ApplyVolume(std::int16_t* samples, std::size_t count, int hundredthsOfDb);
