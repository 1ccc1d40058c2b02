#pragma once
// A movie composer fed by the real parts in the movie-recording page's order:
// a movie played by CMoviePlayer through its sinks, music from
// CAudioPlaybackGraph, XviD and AC-3 through the installed codecs; and what
// ffprobe and ffmpeg make of the written movie.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "drovi/recording/movie_composer.h"
#include "media/audio_playback_graph.h"
#include "media/movie_player.h"
#include "tests/drovi/movie_composer_test_rig.h"
#include "tests/support/process.h"
#include "tests/support/wait_for.h"

struct StreamCounts {
  std::string video;
  std::string audio;
  int videoPackets = 0;
  double decodedAudioSeconds = 0.0;
  int decodedVideoFrames = 0;
};

// What ffprobe and ffmpeg make of a movie: codecs, video packets, decoded
// sound length and decoded picture count.
inline StreamCounts ReadWithFfmpeg(const std::string& path) {
  StreamCounts counts;
  const CommandResult streams = RunCommand("ffprobe -v error -count_packets -show_entries "
                                           "stream=codec_type,codec_name,nb_read_packets -of csv=p=0 2>/dev/null " +
                                           ShellQuote(path));
  std::size_t at = 0;
  while (at < streams.output.size()) {
    const std::size_t end = streams.output.find('\n', at);
    const std::string line = streams.output.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? streams.output.size() : end + 1;
    const std::size_t first = line.find(',');
    const std::size_t second = line.find(',', first + 1);
    if (first == std::string::npos || second == std::string::npos) continue;
    const std::string name = line.substr(0, first);
    const std::string type = line.substr(first + 1, second - first - 1);
    if (type == "video") {
      counts.video = name;
      counts.videoPackets = std::atoi(line.c_str() + second + 1);
    } else if (type == "audio") {
      counts.audio = name;
    }
  }
  const CommandResult sound = RunCommand("ffmpeg -v error -i " + ShellQuote(path) +
                                         " -map 0:a -f s16le -ac 2 -ar 48000 - 2>/dev/null | wc -c");
  counts.decodedAudioSeconds = std::atof(sound.output.c_str()) / 192000.0;
  const CommandResult frames = RunCommand("ffmpeg -v error -i " + ShellQuote(path) +
                                          " -map 0:v -f framemd5 - 2>/dev/null | grep -c '^0,'");
  counts.decodedVideoFrames = std::atoi(frames.output.c_str());
  return counts;
}

// The playing movie's recording. The composer's speaker is silent: SDL's test
// drivers open one playback device at a time, and the music has it.
class CPlayerRecording {
 public:
  CPlayerRecording() = default;
  CPlayerRecording(const CPlayerRecording&) = delete;
  CPlayerRecording& operator=(const CPlayerRecording&) = delete;
  ~CPlayerRecording() { Finish(); }

  // Opens the movie with its sound going to the composer, which takes the
  // movie's picture size (filled), frame period and length. False (the test
  // failed) when the player cannot open it.
  bool Open(const std::string& moviePath, const std::string& outputPath) {
    composer = std::make_unique<CMovieComposer>(CMovieComposer::EMode::kMovie, InstalledAviCodecs(),
                                                std::make_unique<CSilentSpeaker>());
    composer->SetOwner(&events);
    composer->SetDisplay(&events);
    player = std::make_unique<CMoviePlayer>();
    if (player->Open(moviePath) != 1) {
      ADD_FAILURE() << "the player cannot open " << moviePath;
      return false;
    }
    player->AttachComposer(composer.get());
    if (player->ReplaceAudioRenderer() != 1) {
      ADD_FAILURE() << "the movie's sound does not reach the sound sink";
      return false;
    }
    int width = 0;
    int height = 0;
    player->GetVideoSize(width, height);
    composer->SetSourceSize(width, height);
    composer->SetFrameSize(width, height, true);
    composer->SetFrameRate(static_cast<std::uint32_t>(player->GetFramePeriod()));
    composer->SetDuration(player->GetDurationMs());
    composer->SetOutputPath(outputPath);
    return true;
  }

  // Music into the composer's music input, counted by the file's blocks.
  bool OpenMusic(const std::string& musicPath) {
    music = std::make_unique<CAudioPlaybackGraph>();
    if (music->Open(musicPath) != 1) {
      ADD_FAILURE() << "the music graph cannot open " << musicPath;
      return false;
    }
    music->AttachComposer(composer.get());
    composer->SetMusicBlockTotal(music->GetBlockCount());
    composer->SetMusicOn(true);
    return true;
  }

  // Starts the recording, then the movie and the music.
  bool Start() {
    if (!composer->Start()) {
      ADD_FAILURE() << composer->ErrorText();
      return false;
    }
    player->Run();
    if (music) music->Run();
    return true;
  }

  // Until the writer has closed the file; meanwhile the end of the music's
  // stream is passed on as the page does.
  bool WaitForWriter(std::chrono::milliseconds deadline) {
    return WaitFor(
        [&] {
          if (music && music->IsEndOfStream()) composer->EndMusic();
          return events.writerFinished > 0;
        },
        deadline, "the writer to close the movie");
  }

  // The page's order: stop the composer, detach and stop the producers, free
  // them and the composer's buffers. The composer itself stays for its counts.
  void Finish() {
    if (!composer) return;
    composer->Stop();
    if (player) {
      player->AttachComposer(nullptr);
      player->Pause();
    }
    if (music) {
      music->AttachComposer(nullptr);
      music->Pause();
    }
    music.reset();
    player.reset();
    composer->ReleaseBuffers();
  }

  CComposerEventLog events;
  std::unique_ptr<CMovieComposer> composer;
  std::unique_ptr<CMoviePlayer> player;
  std::unique_ptr<CAudioPlaybackGraph> music;
};
