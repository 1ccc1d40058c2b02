#pragma once
// Reads back a movie written by CAviWriter for tests that check what a
// recording wrote: the header's timing, the chunks of the movie list in file
// order and their idx1 flags.
#include <cstdint>
#include <string>
#include <vector>

struct AviMovieChunk {
  std::string id;  // "00dc" or "01wb"
  std::string data;
  std::uint32_t indexFlags = 0;  // from idx1; 0 when the entry is missing
};

struct AviChunkList {
  bool complete = false;  // RIFF size matches the file, idx1 follows the movie list, stamp written
  std::uint32_t microSecPerFrame = 0;
  std::uint32_t videoRate = 0;  // over 1001
  std::uint32_t videoFrames = 0;  // avih total frames
  std::vector<AviMovieChunk> chunks;

  // The ids in order, one letter a chunk: 'a' sound, 'v' video.
  std::string Pattern() const;
  // Video chunks after each sound chunk.
  std::vector<int> FramesPerBlock() const;
};

AviChunkList ReadAviChunkList(const std::string& fileBytes);
