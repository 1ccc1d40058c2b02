#pragma once
// Movies for the inspector's tests: small files of the suite's writer, with
// stand-in encoders (predictable chunks) or the installed XviD and AC-3, and
// the file surgery the tests cut and patch them with.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "media/avi_examiner.h"
#include "media/avi_header_image.h"
#include "media/avi_writer.h"
#include "tests/media/avi_writer_stand_ins.h"
#include "tests/support/audio_signal.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_pictures.h"

// A closed movie of stand-in chunks: per sound block one 12000-byte "01wb"
// chunk after framesPerBlock frames (a key frame every 10).
inline std::vector<AviIndexEntry> WriteStandInMovie(const std::string& path, int blocks, int framesPerBlock = 6,
                                                    bool close = true) {
  StandInVideoScript script;
  script.sizes = {3001, 1200, 999};
  CAviWriter writer(Rgb24Format(64, 48), 40000, 25000, StandInCodecs(script));
  if (!writer.OpenFile(path)) return {};
  const std::vector<uint8_t> frame = MovingTestPicture(64, 48, 0);
  const std::vector<uint8_t> pcm(48000, 7);
  for (int block = 0; block < blocks; ++block) {
    for (int i = 0; i < framesPerBlock; ++i) writer.WriteVideoFrame(frame.data(), static_cast<uint32_t>(frame.size()));
    writer.WriteAudioBlock(pcm.data(), 48000);
  }
  // The index of the chunks in the file: the last sound chunk and its
  // frames reach it only when the sound ends, at the index.
  if (close) writer.WriteIndex();
  std::vector<AviIndexEntry> index = writer.Index();
  if (close) writer.Close();
  return index;
}

// A closed movie of pass-through chunks laid out by letters: K a 3001-byte
// key frame, v a 3001-byte delta frame, A a 12000-byte sound chunk, I and J
// 40-byte "ix00" and "ix01" index chunks.
inline bool WriteChunkLayout(const std::string& path, std::string_view layout) {
  CAviWriter writer(Rgb24Format(64, 48), 40000, 25000, StandInCodecs());
  if (!writer.OpenFile(path)) return false;
  const std::vector<uint8_t> chunk(3001, 1);
  const std::vector<uint8_t> sound(12000, 2);
  for (const char letter : layout) {
    bool written = false;
    switch (letter) {
      case 'K':
      case 'v':
        written = writer.WriteCompressedFrame(chunk.data(), 3001, letter == 'K' ? kAviIndexKeyFrame : 0);
        break;
      case 'A':
        written = writer.WriteEncodedAudio(sound.data(), 12000);
        break;
      default:
        written = writer.WriteChunk(letter == 'I' ? "ix00" : "ix01", 40, chunk.data(), 0);
    }
    if (!written) return false;
  }
  return writer.Close();
}

// A closed movie through the installed XviD and AC-3 encoders (without
// close, one whose writer went away before it wrote its index).
inline std::vector<AviIndexEntry> WriteRealMovie(const std::string& path, int blocks, int width = 160,
                                                 int height = 120, bool close = true) {
  CAviWriter writer(Rgb24Format(width, height), 40000, 25000);
  if (!writer.OpenFile(path)) return {};
  const std::vector<uint8_t> pcm =
      SamplesToBytes(MakeStereoTone(static_cast<size_t>(blocks) * 12000, 440, 660, 8000));
  for (int block = 0, frame = 0; block < blocks; ++block) {
    writer.WriteAudioBlock(pcm.data() + static_cast<size_t>(block) * 48000, 48000);
    for (; frame < (block + 1) * 25 / 4; ++frame) {
      const std::vector<uint8_t> picture = MovingTestPicture(width, height, frame);
      writer.WriteVideoFrame(picture.data(), static_cast<uint32_t>(picture.size()));
    }
  }
  // The index of the chunks in the file: the last sound chunk and its
  // frames reach it only when the sound ends, at the index.
  if (close) writer.WriteIndex();
  std::vector<AviIndexEntry> index = writer.Index();
  if (close) writer.Close();
  return index;
}

// A recording killed after a block's sound chunk reached the disk and before
// any of its frames did: the writer's own XviD and AC-3 movie of blocks
// blocks (440 Hz left, 660 Hz right) written to recording and never closed,
// then copied to killed up to the end of its last sound chunk. The sound
// blocks on the disk (the writer holds a block's chunk until the next block
// completes its last AC-3 frame, so they are those of the written index); 0
// when the writer failed.
inline int WriteKilledAfterSound(const std::string& recording, const std::string& killed, int blocks) {
  const std::vector<AviIndexEntry> index = WriteRealMovie(recording, blocks, 160, 120, false);
  size_t lastSound = index.size();
  while (lastSound > 0 && index[lastSound - 1].chunkId != kAviAudioChunkId) --lastSound;
  if (lastSound == 0) return 0;
  const AviIndexEntry& sound = index[lastSound - 1];
  WriteFileBytes(killed, ReadFileBytes(recording).substr(0, CAviHeaderImage::kBytes - 4 + sound.offset + 8 + sound.size));
  return static_cast<int>(
      std::count_if(index.begin(), index.end(), [](const AviIndexEntry& e) { return e.chunkId == kAviAudioChunkId; }));
}

// Inspects source and rebuilds it into output; false when any step fails.
inline bool RepairMovie(const std::string& source, const std::string& output, CAviInspector& inspector) {
  inspector.Inspect(source);
  return inspector.RepairBegin(output) && inspector.RepairCopyChunks() && inspector.RepairWriteIndex() &&
         inspector.RepairFinish();
}

// A recording killed with SIGKILL while it writes: a child process records
// through the writer's own file (XviD and AC-3, one sound block and its
// frames at a time) and is killed after blocks blocks, still recording.
// False when the child failed before the kill.
inline bool RecordUntilKilled(const std::string& path, int blocks, int width = 160, int height = 120) {
  int progress[2];
  if (::pipe(progress) != 0) return false;
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    ::close(progress[0]);
    CAviWriter writer(Rgb24Format(width, height), 40000, 25000);
    if (!writer.OpenFile(path)) ::_exit(1);
    const std::vector<uint8_t> pcm = SamplesToBytes(MakeStereoTone(12000, 440, 660, 8000));
    for (int block = 0, frame = 0; block < blocks; ++block) {
      if (!writer.WriteAudioBlock(pcm.data(), 48000)) ::_exit(2);
      for (; frame < (block + 1) * 25 / 4; ++frame) {
        const std::vector<uint8_t> picture = MovingTestPicture(width, height, frame);
        if (!writer.WriteVideoFrame(picture.data(), static_cast<uint32_t>(picture.size()))) ::_exit(3);
      }
      const char done = 1;
      if (::write(progress[1], &done, 1) != 1) ::_exit(4);
    }
    for (;;) ::pause();  // still recording when the kill comes
  }
  ::close(progress[1]);
  int written = 0;
  char done = 0;
  while (written < blocks && ::read(progress[0], &done, 1) == 1) ++written;
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(progress[0]);
  return written == blocks && WIFSIGNALED(status);
}

inline void PutFileU32(std::string& bytes, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>(value >> (8 * i));
}

// ffmpeg's complaints while decoding every packet (of the streams the
// options map, e.g. "-map 0:a"; all by default), one a line.
inline std::vector<std::string> AllDecodeComplaints(const std::string& path, int* exitCode = nullptr,
                                                    const std::string& options = "") {
  const CommandResult run =
      RunCommand("ffmpeg -nostdin -v error -i " + ShellQuote(path) + " " + options + " -f null - ", true);
  if (exitCode != nullptr) *exitCode = run.exitCode;
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < run.output.size()) {
    size_t end = run.output.find('\n', start);
    if (end == std::string::npos) end = run.output.size();
    if (end > start) lines.push_back(run.output.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The same, less a last AC-3 frame cut off (files copied from movies made
// before the writers ended their sound on a whole frame).
inline std::vector<std::string> DecodeComplaints(const std::string& path, int* exitCode = nullptr) {
  std::vector<std::string> left;
  for (std::string& line : AllDecodeComplaints(path, exitCode)) {
    if (line.find("ac3") != std::string::npos && line.find("incomplete") != std::string::npos) continue;
    left.push_back(std::move(line));
  }
  return left;
}

// A number ffprobe reports for one stream ("v" or "a"): nb_read_packets
// (ffmpeg splits sound chunks into AC-3 frames) or nb_frames (the stream
// header's chunk count).
inline int ProbeStream(const std::string& path, const std::string& stream, const std::string& entry) {
  const CommandResult run = RunCommand("ffprobe -v quiet -count_packets -select_streams " + stream +
                                       " -show_entries stream=" + entry + " -of csv=p=0 " + ShellQuote(path) +
                                       " 2>/dev/null");
  return run.output.empty() ? -1 : std::atoi(run.output.c_str());
}
