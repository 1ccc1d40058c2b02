#pragma once
// CAviWriter: the one way the suite writes a movie. One RIFF "AVI " file with
// two streams: stream 0 XviD video ("00dc" chunks), stream 1 AC-3 sound at
// 48000 Hz ("01wb" chunks). Callers hand it raw 24-bit frames and 250 ms PCM
// blocks, which it encodes, or chunks already encoded, which it passes
// through. The header region has a fixed size: a provisional header is written
// when the file is opened and the final one, in place, when it is closed, with
// the program's stamp in the INFO list that marks the movie as the suite's own.
//
// Calling order: construct, OpenFile, any interleaving of the writes,
// WriteIndex, Close. A writer is used by one thread at a time.
//
// Failures never throw. A failed write of the file (full disk, removed drive)
// puts the writer into an error state: that write and every later one return
// false, Close still patches the header (a file that was to replace another
// then replaces nothing), and HasError / ErrorText tell the caller what to
// report. Refused input (a block over 48000 bytes, a chunk
// that would take the file past 4 GiB) returns false as well. A picture of
// odd width or height, which XviD cannot take, is refused at construction
// with a size message (shown where the XviD message would be) and OpenFile
// fails.
//
// Sound: each PCM block becomes one chunk, 12000 bytes for 250 ms, and the
// AC-3 stream starts with the first sample written (no silence ahead). The
// encoder needs the first frames of the next block to complete a chunk, so a
// block's chunk, and the frames written after the block, are held in memory
// until the next block (or the end) makes the chunk whole; the file keeps the
// order of the calls. At the end of an encoded stream (Close, WriteIndex) the
// last chunk also carries the rest of its final AC-3 frame, padded with
// silence, so the stream ends on a whole frame and holds every sample
// written. Where copied sound chunks follow encoded blocks
// (WriteEncodedAudio, RestartAudioStream) the last encoded chunk keeps its
// block's size instead, so the copied chunks stay in step with the picture.
//
// The file's buffer goes to the kernel after every sound chunk, so a
// recording killed mid-file keeps all but its last two blocks or so; the
// inspector's repair rebuilds it.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "media/avi_codecs.h"
#include "media/avi_file_sink.h"
#include "media/avi_frame_rate.h"
#include "media/avi_header_image.h"
#include "media/avi_index_entry.h"
#include "platform/media_types.h"
#include "platform/video_format.h"

class CAviWriter {
 public:
  // The INFO text of a closed movie (40 characters) and of one still open.
  static constexpr std::string_view kStamp = "Orvanta 1.0 Video Maker Movie File (AVI)";
  static constexpr std::string_view kProvisionalText = "Quillmar 1.0 movie recorder.";
  // The largest PCM block WriteAudioBlock takes: 250 ms.
  static constexpr uint32_t kMaxAudioBlockBytes = 48000;

  static constexpr const char* kXvidMissingText =
      "XviD 코덱을 로드 할수가 없습니다.\r\n통합 코덱을 설치 하셨다면 Orvanta를 재 설치 하세요";
  static constexpr const char* kAc3MissingText = "AC3 필터 설치가 잘 되지 않았습니다. AC3필터를 다시 설치하세요.";
  // XviD takes only even sides (media/recording_size.h rounds a size down).
  static constexpr const char* kOddSizeFormat = "영상 크기는 가로와 세로가 짝수여야 합니다 (%d × %d).";
  static std::string OddSizeText(int width, int height);

  // Frames of the input format (24-bit, bottom-up) timed by the period and
  // the rate over 1001 that the caller gives.
  CAviWriter(const BitmapInfoHeader& input, uint32_t microSecPerFrame, uint32_t rate,
             const AviCodecSet& codecs = InstalledAviCodecs());
  // Frames timed by a frame-rate code (AviFrameRateForCode). The sound format
  // is not used: the sound stream is always the encoder's AC-3.
  CAviWriter(const BitmapInfoHeader& input, const WaveFormat* soundFormat, int rateCode,
             const AviCodecSet& codecs = InstalledAviCodecs());
  virtual ~CAviWriter();
  CAviWriter(const CAviWriter&) = delete;
  CAviWriter& operator=(const CAviWriter&) = delete;

  // Creates the file (an existing one is replaced only by a good Close, see
  // EAviOutput) and writes the provisional header. A writer writes one file:
  // once a file was opened, later calls fail.
  bool OpenFile(const std::string& path, EAviOutput output = EAviOutput::kRecording);
  // The same into a sink of the caller's.
  bool OpenSink(std::unique_ptr<IAviFileSink> sink);
  // The job failed for a reason of its own: Close replaces no file (see
  // IAviFileSink::Abandon), as after any failure the writer saw itself.
  void AbandonFile();

  // Retimes the movie: dwMicroSecPerFrame = the period, video dwRate =
  // 10^9 / period (over 1001). Takes effect in the header written at close.
  void SetFramePeriod(uint32_t microSecPerFrame);

  // Compresses and writes one raw frame (at least the input format's image
  // bytes).
  bool WriteVideoFrame(const uint8_t* frame, uint32_t size);
  // Encodes and writes one PCM block (at most 48000 bytes).
  bool WriteAudioBlock(const uint8_t* block, uint32_t size);
  // Writes a frame compressed by the caller with the caller's index flags
  // (0x10 key frame, 0 delta frame or placeholder).
  bool WriteCompressedFrame(const uint8_t* data, uint32_t size, uint32_t indexFlags);
  // Writes an encoded chunk under the id given by the first four characters
  // of id ("00dc" or "01wb"). A video chunk keeps the caller's index flags (a
  // copied key frame stays one); every other chunk is indexed with 0x10.
  bool WriteChunk(std::string_view id, uint32_t size, const uint8_t* data, uint32_t indexFlags);
  // Writes an AC-3 chunk encoded by the caller.
  bool WriteEncodedAudio(const uint8_t* data, uint32_t size);
  // After chunks copied from another movie, the next raw frame starts a new
  // XviD sequence with a key frame: a decoder never predicts it from the
  // copied pictures.
  void RestartVideoSequence();
  // After copied sound chunks, the next PCM block starts a new AC-3 stream
  // on a frame boundary. False, with the writer in its error state, when the
  // encoder cannot start one.
  bool RestartAudioStream();
  // Appends idx1; no chunk can follow.
  bool WriteIndex();
  // Appends idx1 (unless written), the JUNK tail, rewrites the header with
  // the final values and closes the file. After a failed write the header is
  // still patched but the index and tail are left out (the file then reads as
  // damaged and can be repaired); the result is false.
  bool Close();

  bool IsOpen() const { return m_sink != nullptr; }
  bool HasVideoCompressor() const { return m_compressor != nullptr; }
  bool HasAudioEncoder() const { return m_encoder != nullptr; }
  bool HasError() const { return !m_errorText.empty(); }
  // The first failure, in Korean, for the caller to show.
  const std::string& ErrorText() const { return m_errorText; }

  // Chunks in the file so far (held chunks are not counted until written).
  uint32_t VideoFrames() const { return m_videoFrames; }
  uint32_t AudioChunks() const { return m_audioChunks; }
  // 4 + (8 + padded size) of every chunk: the movi list size.
  uint32_t MovieListSize() const { return m_movieListSize; }
  const std::vector<AviIndexEntry>& Index() const { return m_index; }
  AviFrameRate FrameRate() const { return m_frameRate; }

 protected:
  // DroviTong's writer: no box at construction without XviD (OpenFile shows
  // it), and the open file already carries the stamp.
  enum class EVariant { kDrovi, kTong };
  CAviWriter(EVariant variant, const BitmapInfoHeader& input, AviFrameRate frameRate, const AviCodecSet& codecs);

  bool WriteHeaders();

 private:
  void Construct(const AviCodecSet& codecs);
  bool SelectVideoCodec(const AviCodecSet& codecs);
  bool ProbeAudioEncoder(const AviCodecSet& codecs);
  void FreeIndex();

  // A chunk written after a sound chunk still held waits behind it.
  struct HeldChunk {
    uint32_t chunkId = 0;       // 0: the next held sound chunk
    uint32_t size = 0;          // video: the data's size; sound: the chunk's bytes
    uint32_t indexFlags = 0;
    std::vector<uint8_t> data;  // video only
  };
  // Writes the chunk now, or holds it when a sound chunk is still held.
  bool WriteOrHold(uint32_t chunkId, const uint8_t* data, uint32_t size, uint32_t indexFlags);
  // Writes held chunks in order while their sound is ready. With streamEnd
  // the encoder's stream has ended: every held chunk goes out and the last
  // sound chunk takes the rest of the stream (or, with keepSize, only its
  // own bytes).
  bool WriteHeldChunks(bool streamEnd, bool keepSize);
  // Ends the encoded sound stream, if one is running, and writes every held
  // chunk.
  bool EndSoundStream(bool keepSize);
  // The common chunk writer: id, size, data, pad byte; index entry; counters.
  bool WriteMovieChunk(uint32_t chunkId, const uint8_t* data, uint32_t size, uint32_t indexFlags);
  bool CanWriteChunk() const;
  bool FitsInFile(uint32_t dataSize) const;
  void KeepTailFrame(const uint8_t* data, uint32_t size);
  bool WriteBytes(const void* data, size_t size);
  bool WriteJunk();
  bool PatchHeader();
  // Records the first failure; returns false.
  bool Fail(std::string text);
  bool FailWrite();

  EVariant m_variant;
  BitmapInfoHeader m_input;
  AviFrameRate m_frameRate;
  uint64_t m_tailFrameBytes = 0;  // width x height x 3
  std::unique_ptr<IAviVideoCompressor> m_compressor;
  std::unique_ptr<IAviAudioEncoder> m_encoder;
  CAviHeaderImage m_header;
  std::vector<uint8_t> m_compressedFrame;
  std::vector<uint8_t> m_sound;       // encoded sound not yet written
  std::deque<HeldChunk> m_held;       // chunks waiting for their sound
  uint64_t m_heldBytes = 0;           // their file bytes, headers included
  bool m_soundRunning = false;        // blocks were encoded since the stream began
  bool m_soundEnded = false;          // the stream was finished: restart before the next block
  // The JUNK tail: the first and the last picture written (raw). A raw
  // frame is copied into m_nextLastFrame, which takes m_lastFrame's place
  // once the frame is written.
  std::vector<uint8_t> m_firstFrame;
  std::vector<uint8_t> m_lastFrame;
  std::vector<uint8_t> m_nextLastFrame;
  bool m_firstFramePending = true;
  bool m_oddSize = false;  // refused at construction with the size message

  std::unique_ptr<IAviFileSink> m_sink;
  bool m_opened = false;  // a file was opened: the writer serves no other
  uint64_t m_fileLength = 0;
  uint32_t m_movieListSize = 0;
  uint32_t m_videoFrames = 0;
  uint32_t m_audioChunks = 0;
  std::vector<AviIndexEntry> m_index;
  bool m_indexWritten = false;
  bool m_writeFailed = false;
  std::string m_errorText;
};
