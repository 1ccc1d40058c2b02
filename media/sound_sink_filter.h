#pragma once
// The movie sound sink: takes the movie's PCM samples, converts them to
// PCM blocks with the stretching converter and gives each block, attenuated
// when the movie player asks, to the movie composer's sound input with its
// own block time (0 for the first block, then 250 ms more for each).
#include <atomic>
#include <cstdint>
#include <vector>

#include "media/movie_composer_input.h"
#include "media/stretching_converter.h"
#include "platform/media_types.h"

class CSoundSinkFilter : public IMediaSink {
 public:
  static constexpr const char* kFilterName = "MySoundFilter";

  CSoundSinkFilter();

  // Audio + PCM only (E_FAIL otherwise); the first format offered is
  // recorded and sizes the converter.
  HRESULT CheckMediaType(const MediaType& type) override;
  HRESULT DoRenderSample(const MediaSample& sample) override;
  // The stream has ended: the last part-block goes to the composer completed
  // with silence (nothing when the sound ended on a whole block).
  void EndOfStream();

  void SetComposer(IMovieComposerInput* composer) { m_composer = composer; }
  IMovieComposerInput* Composer() const { return m_composer; }
  // 0 leaves the sound unchanged; each block sample is divided by
  // 2^(attenuation / 2). Clamped to 0..16.
  void SetAttenuation(int attenuation);
  int Attenuation() const { return m_attenuation; }

  const WaveFormat& Format() const { return m_converter.Format(); }
  bool HasFormat() const { return m_converter.HasFormat(); }
  std::uint32_t BlockTime() const { return m_blockTime; }

 private:
  void EmitBlock(const std::uint8_t* block, std::size_t size);

  CStretchingConverter m_converter;
  std::atomic<IMovieComposerInput*> m_composer{nullptr};
  std::atomic<int> m_attenuation{0};
  std::atomic<std::uint32_t> m_blockTime{0};
  std::vector<std::int16_t> m_attenuated;
};

// Divides every 16-bit sample by 2^(attenuation / 2), truncating toward zero.
void AttenuateSamples(const std::int16_t* in, std::int16_t* out, std::size_t count, int attenuation);
