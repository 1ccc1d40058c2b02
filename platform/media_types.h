#pragma once
// The media types and samples that the playback graph offers to its sinks.
// A sink inspects an offer the way a renderer inspects a connection: major
// type, subtype, format type and the format record; then it receives samples
// with their start and end times in 100 ns units.
#include <cstddef>
#include <cstdint>

#include "platform/video_format.h"

using HRESULT = std::int32_t;
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);

// 100 ns units per millisecond and per second.
inline constexpr std::int64_t kUnitsPerMs = 10000;
inline constexpr std::int64_t kUnitsPerSecond = 10000000;

enum class MajorType { Unknown, Audio, Video };
enum class SubType { Unknown, PCM, RGB24, RGB32 };
enum class FormatType { None, WaveFormatEx, VideoInfo, VideoInfo2 };

// The fields of a PCM wave format record (format tag 1).
struct WaveFormat {
  std::uint16_t formatTag = 1;
  std::uint16_t channels = 0;
  std::uint32_t samplesPerSec = 0;
  std::uint32_t avgBytesPerSec = 0;
  std::uint16_t blockAlign = 0;
  std::uint16_t bitsPerSample = 0;
  std::uint16_t extraSize = 0;
};

// 16-bit PCM of the given rate and channel count.
WaveFormat Pcm16Format(std::uint32_t samplesPerSec, std::uint16_t channels);

// A video format record: the bitmap header with the bit rate and the frame
// period (AvgTimePerFrame, 100 ns units, 0 when the stream does not say).
struct VideoInfoHeader {
  std::uint32_t bitRate = 0;
  std::int64_t avgTimePerFrame = 0;
  BitmapInfoHeader header;
};

struct MediaType {
  MajorType major = MajorType::Unknown;
  SubType subtype = SubType::Unknown;
  FormatType formatType = FormatType::None;
  bool hasFormat = false;  // a format record comes with the type
  WaveFormat wave;         // when formatType is WaveFormatEx
  VideoInfoHeader video;   // when formatType is VideoInfo or VideoInfo2
};

// One unit handed to a sink: a frame or a run of PCM samples.
struct MediaSample {
  const std::uint8_t* data = nullptr;
  std::size_t length = 0;
  std::int64_t start = 0;  // 100 ns units from the start of the file
  std::int64_t end = 0;
};

// A renderer of the playback graph: it accepts or refuses an offered type,
// then receives every sample on the graph's delivery thread.
class IMediaSink {
 public:
  virtual ~IMediaSink() = default;
  virtual HRESULT CheckMediaType(const MediaType& type) = 0;
  virtual HRESULT DoRenderSample(const MediaSample& sample) = 0;
};

// Receives the sound of the graph as it is played (the grabber between the
// decoder and the sound output): the sample time in seconds and the bytes.
class ISampleGrabberCallback {
 public:
  virtual ~ISampleGrabberCallback() = default;
  virtual void BufferCB(double sampleTime, const std::uint8_t* buffer, std::size_t length) = 0;
};
