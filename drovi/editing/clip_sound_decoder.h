#pragma once
// The sound of one clip as 16-bit stereo PCM in the clip's own recorded
// time: sample t of the output is the sample the recording took at t, so the
// codec's round trip (the encoder's delay, if its stream is primed, and the
// decoder's priming) is taken back out. Reading may start at any sample; the clip's AC-3 chunks are read
// from its file (a reader of its own, apart from the job's chunk cursor) and
// decoded from a chunk ahead of the start, so the first samples decode whole.
// Past the clip's last chunk the sound is silence. A chunk damaged inside the
// file decodes as silence of its length; a chunk lost to a read error or to
// a file cut short since planning ends the reading with the Korean reason.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "drovi/editing/clip_sound_start.h"
#include "media/avi_index_entry.h"
#include "platform/ac3_decoder.h"

class CAviFileSource;

// Where a clip's sound lies in its file.
struct ClipSoundSource {
  std::string path;
  uint64_t movieListOffset = 0;       // index offsets count from here
  std::vector<AviIndexEntry> chunks;  // its "01wb" entries in order
  uint64_t plannedBytes = 0;          // the file's length when the job was planned
  EClipSoundStart start = EClipSoundStart::kAligned;  // judged once, when the clip is prepared
};

class CClipSoundDecoder {
 public:
  CClipSoundDecoder();
  ~CClipSoundDecoder();
  CClipSoundDecoder(const CClipSoundDecoder&) = delete;
  CClipSoundDecoder& operator=(const CClipSoundDecoder&) = delete;

  // Opens the file and the decoder for reading from sample first on; false
  // with Failure() when either cannot be opened.
  bool Start(const ClipSoundSource& source, int64_t first);
  // The next out.size() / 2 stereo samples; false with Failure() when a
  // chunk was lost.
  bool Read(std::span<int16_t> out);
  const std::string& Failure() const { return m_failure; }

  // The stream's first count bytes as stored: fewer when the stream is
  // shorter or a chunk cannot be read (a damaged chunk reads as zeros).
  static std::vector<uint8_t> ReadStreamHead(const ClipSoundSource& source, size_t count);

 private:
  // Decodes the next chunk (silence bytes once the chunks are used up).
  bool DecodeNextChunk();
  bool ReadChunk(const AviIndexEntry& entry);

  const ClipSoundSource* m_source = nullptr;
  std::unique_ptr<CAviFileSource> m_file;
  CAc3Decoder m_decoder;
  size_t m_nextChunk = 0;
  int64_t m_skip = 0;        // decoded stereo samples still to drop
  int64_t m_streamByte = 0;  // the stream's bytes before the next chunk
  std::vector<uint8_t> m_bytes;
  std::vector<uint8_t> m_decoded;
  std::vector<int16_t> m_pcm;  // interleaved, from m_pcmStart
  size_t m_pcmStart = 0;
  std::string m_failure;
};
