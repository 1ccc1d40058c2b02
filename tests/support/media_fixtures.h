#pragma once
// Short movies and sound files made with the ffmpeg command from its test
// sources (testsrc pictures, sine tones), for tests of everything that reads
// media.
#include <cstdint>
#include <string>
#include <vector>

enum class MediaFixture {
  AviXvidAc3,    // .avi: XviD video, AC-3 sound 48000 Hz stereo
  WmvWma,        // .wmv: wmv2 video, wmav2 sound
  Mp4Aac,        // .mp4: MPEG-4 video, AAC sound
  MpegMp2,       // .mpg: MPEG-1 video, MP2 sound
  AviXvidOnly,   // .avi: XviD video, no sound
  Mp3,           // .mp3: 44100 Hz stereo
  WavMono44k,    // .wav: 16-bit 44100 Hz mono
  WavStereo48k,  // .wav: 16-bit 48000 Hz stereo
  Wav51,         // .wav: 16-bit 48000 Hz, six channels (5.1)
};

struct MediaFixtureOptions {
  double seconds = 2.0;
  int width = 160;
  int height = 120;
  int fps = 25;
  int sineHz = 440;
  std::string videoSource;  // a lavfi picture source (testsrc when empty)
  std::string videoFilter;  // filters after the source, e.g. a drawbox
  std::string audioSource;  // a lavfi sound source instead of the sine (48000 Hz stereo fixtures)
};

// Writes the fixture into folder (ending in '/') and returns its path; an
// empty string when ffmpeg failed (the output is in *log when given).
std::string MakeMediaFixture(const std::string& folder, MediaFixture kind, const MediaFixtureOptions& options = {},
                             std::string* log = nullptr);

// The fixture's file name, e.g. "movie.avi".
std::string MediaFixtureFileName(MediaFixture kind);

// A media file's sound as the ffmpeg command decodes it: interleaved 16-bit
// stereo samples at 48000 Hz (empty when ffmpeg read nothing).
std::vector<std::int16_t> DecodeSoundWithFfmpeg(const std::string& path);

// A media file's pictures as the ffmpeg command decodes them, top-down, each
// width × height pixels of pixelFormat ("gray": one byte a pixel, "rgb24":
// three), in presentation order.
std::vector<std::vector<std::uint8_t>> DecodePicturesWithFfmpeg(const std::string& path, const std::string& pixelFormat,
                                                                int width, int height);
