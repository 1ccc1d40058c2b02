/*
 * Builds one ffmpeg command per fixture kind from a recipe and the caller's options, runs it
 * through RunCommand, and returns the written path or an empty string. Recipe picks the codecs and
 * names a sound graph, which AudioGraph turns into a lavfi sine input. The inputs come first and
 * the codec options after them, since ffmpeg applies output options to the file named after them.
 * The two decoders run ffmpeg the other way, back into raw samples or pictures.
 */
#include "tests/support/media_fixtures.h"

#include <cstring>
#include <sstream>

#include "tests/support/process.h"

namespace {

// One recipe row: the file name inside the folder, whether a lavfi picture input and videoCodec
// are used, a sound-graph name for AudioGraph (null for no sound, which also skips audioCodec),
// and codec options passed through as they stand.
struct FixtureRecipe {
  const char* fileName;
  bool video;
  const char* videoCodec;
  const char* audioSource;  // lavfi graph for the sound, or null
  const char* audioCodec;
};

FixtureRecipe Recipe(MediaFixture kind) {
  switch (kind) {
    case MediaFixture::AviXvidAc3:
      return {"movie_xvid_ac3.avi", true, "-c:v libxvid -q:v 4 -vtag XVID", "stereo48", "-c:a ac3 -b:a 192k"};
    case MediaFixture::WmvWma:
      return {"movie.wmv", true, "-c:v wmv2", "stereo44", "-c:a wmav2"};
    case MediaFixture::Mp4Aac:
      return {"movie.mp4", true, "-c:v mpeg4", "stereo48", "-c:a aac"};
    case MediaFixture::MpegMp2:
      return {"movie.mpg", true, "-c:v mpeg1video", "stereo44", "-c:a mp2"};
    case MediaFixture::AviXvidOnly:
      return {"silent.avi", true, "-c:v libxvid -q:v 4 -vtag XVID", nullptr, ""};
    case MediaFixture::Mp3:
      return {"music.mp3", false, "", "stereo44", "-c:a libmp3lame -b:a 128k"};
    case MediaFixture::WavMono44k:
      return {"mono44.wav", false, "", "mono44", "-c:a pcm_s16le"};
    case MediaFixture::WavStereo48k:
      return {"stereo48.wav", false, "", "stereo48", "-c:a pcm_s16le"};
    case MediaFixture::Wav51:
      return {"surround.wav", false, "", "surround48", "-c:a pcm_s16le"};
  }
  return {"unknown", false, "", nullptr, ""};
}

// Only stereo48 fixtures take options.audioSource in place of the sine. mono44 is a bare sine,
// stereo44 and stereo48 a sine forced to stereo, and any other name (surround48) a 48000 Hz sine
// forced to 5.1. With the defaults, mono44 gives -f lavfi -i
// 'sine=frequency=440:sample_rate=44100:duration=2'.
std::string AudioGraph(const std::string& source, const MediaFixtureOptions& options) {
  std::ostringstream graph;
  const auto sine = [&](int hz, int rate) {
    std::ostringstream tone;
    tone << "sine=frequency=" << hz << ":sample_rate=" << rate << ":duration=" << options.seconds;
    return tone.str();
  };
  if (!options.audioSource.empty() && source == "stereo48") {
    graph << "-f lavfi -i " << ShellQuote(options.audioSource + ",aformat=channel_layouts=stereo");
  } else if (source == "mono44") {
    graph << "-f lavfi -i " << ShellQuote(sine(options.sineHz, 44100));
  } else if (source == "stereo44" || source == "stereo48") {
    const int rate = source == "stereo44" ? 44100 : 48000;
    graph << "-f lavfi -i " << ShellQuote(sine(options.sineHz, rate) + ",aformat=channel_layouts=stereo");
  } else {
    graph << "-f lavfi -i " << ShellQuote(sine(options.sineHz, 48000) + ",aformat=channel_layouts=5.1");
  }
  return graph.str();
}

}  // namespace

std::string MediaFixtureFileName(MediaFixture kind) { return Recipe(kind).fileName; }

std::string MakeMediaFixture(const std::string& folder, MediaFixture kind, const MediaFixtureOptions& options,
                             std::string* log) {
  const FixtureRecipe recipe = Recipe(kind);
  const std::string path = folder + recipe.fileName;
  std::ostringstream command;
  command << "ffmpeg -nostdin -hide_banner -loglevel error -y ";
  if (recipe.video) {
    std::ostringstream source;
    // A source that already carries parameters has an '=', so the rest is appended after ':'. A
    // bare name gets '=' instead: with the defaults, testsrc=size=160x120:rate=25:duration=2.
    const std::string picture = options.videoSource.empty() ? std::string("testsrc") : options.videoSource;
    source << picture << (picture.find('=') == std::string::npos ? "=" : ":") << "size=" << options.width
           << "x" << options.height << ":rate=" << options.fps << ":duration=" << options.seconds;
    if (!options.videoFilter.empty()) source << "," << options.videoFilter;
    command << "-f lavfi -i " << ShellQuote(source.str()) << " ";
  }
  if (recipe.audioSource != nullptr) command << AudioGraph(recipe.audioSource, options) << " ";
  if (recipe.video) command << recipe.videoCodec << " -pix_fmt yuv420p ";
  if (recipe.audioSource != nullptr) command << recipe.audioCodec << " ";
  command << ShellQuote(path);
  // Standard error is merged in because ffmpeg prints its errors there, and that text becomes
  // *log.
  const CommandResult result = RunCommand(command.str(), true);
  if (log != nullptr) *log = result.output;
  // A nonzero exit, or a command that never started (exitCode stays -1), gives an empty path.
  return result.exitCode == 0 ? path : std::string();
}

std::vector<std::int16_t> DecodeSoundWithFfmpeg(const std::string& path) {
  const CommandResult result =
      RunCommand("ffmpeg -nostdin -v error -i " + ShellQuote(path) + " -map 0:a -f s16le -ac 2 -ar 48000 - 2>/dev/null");
  // Halving drops an odd last byte, and a failed run gives no samples. Two seconds of sound give 2
  // × 48000 × 2 = 192000 samples.
  std::vector<std::int16_t> samples(result.output.size() / 2);
  std::memcpy(samples.data(), result.output.data(), samples.size() * 2);
  return samples;
}

std::vector<std::vector<std::uint8_t>> DecodePicturesWithFfmpeg(const std::string& path, const std::string& pixelFormat,
                                                                int width, int height) {
  const std::size_t pixelBytes = pixelFormat == "gray" ? 1 : 3;
  const std::size_t pictureBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * pixelBytes;
  const CommandResult result = RunCommand("ffmpeg -nostdin -v error -i " + ShellQuote(path) +
                                          " -map 0:v -f rawvideo -pix_fmt " + pixelFormat + " - 2>/dev/null");
  std::vector<std::vector<std::uint8_t>> pictures;
  // A zero width or height would keep the loop from advancing.
  if (pictureBytes == 0) return pictures;
  // Only whole pictures are kept. At 160×120 rgb24 each picture is 57600 bytes, so 2 s at 25 fps
  // give 50 pictures.
  for (std::size_t at = 0; at + pictureBytes <= result.output.size(); at += pictureBytes) {
    const auto* first = reinterpret_cast<const std::uint8_t*>(result.output.data()) + at;
    pictures.emplace_back(first, first + pictureBytes);
  }
  return pictures;
}
