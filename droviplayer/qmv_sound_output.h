#pragma once
// Where the player's sound goes: 48000 Hz stereo 16-bit PCM queued on a
// device. The program plays through SDL; tests drain a stand-in on a clock.
#include <cstddef>
#include <cstdint>

class CSdlAudioOutput;

class IQmvSoundOutput {
 public:
  virtual ~IQmvSoundOutput() = default;
  virtual void Queue(const std::uint8_t* data, std::size_t length) = 0;
  // Bytes queued and not yet played.
  virtual std::size_t QueuedBytes() const = 0;
  virtual void Clear() = 0;
  virtual void SetPaused(bool paused) = 0;
  virtual void SetVolume(int hundredthsOfDb) = 0;
};

class CSdlQmvSoundOutput final : public IQmvSoundOutput {
 public:
  explicit CSdlQmvSoundOutput(CSdlAudioOutput& output) : m_output(output) {}
  void Queue(const std::uint8_t* data, std::size_t length) override;
  std::size_t QueuedBytes() const override;
  void Clear() override;
  void SetPaused(bool paused) override;
  void SetVolume(int hundredthsOfDb) override;

 private:
  CSdlAudioOutput& m_output;
};
