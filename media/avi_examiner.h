#pragma once
// CAviInspector reads AVI files in three roles:
//
// 1. Inspection of any AVI (the information dialog): Inspect walks the header
//    lists and the movie list, counts the chunks and reports what it found;
//    PatchFrameDuration retimes the file in place; RepairBegin,
//    RepairCopyChunks, RepairWriteIndex and RepairFinish rebuild a damaged
//    file (one whose recording stopped before its index was written) into a
//    new file with the suite's header layout and stamp.
// 2. The suite's own movies (source clips): OpenOwnMovie applies the
//    own-movie check, loads idx1 and decodes the first key frame; BeginRead,
//    ReadNextChunk and EndRead then read the movie chunk by chunk (video
//    decoded to 24-bit pictures, sound as AC-3 bytes), and the walkers seek
//    by sound block and key frame.
// 3. IsOwnMovieHeader is the one rule that tells a movie made by the suite
//    from any other.
//
// Inspection and reading never open the file for writing; only the patch
// does. Every size read from a file is checked against the file's length and
// the buffers it fills, before anything is allocated for it. A read that
// fails (EIO) is never taken for the end of the file. Status texts go to the
// status callback (any thread the caller inspects on), never to a window. An
// inspector serves one file and is used by one thread at a time.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "media/avi_byte_source.h"
#include "media/avi_index_entry.h"
#include "media/avi_video_decoder.h"
#include "platform/video_format.h"

class IAviFileSink;

class CAviInspector {
 public:
  // What ReadNextChunk found.
  static constexpr int kChunkUnreadable = -1;  // damaged or oversized; the cursor moved past it
  static constexpr int kEndOfIndex = 0;
  static constexpr int kVideoChunk = 1;
  static constexpr int kAudioChunk = 2;

  // The largest sound chunk the reader takes: one 250 ms block.
  static constexpr uint32_t kAudioBufferBytes = 48000;
  // The largest picture the reader decodes.
  static constexpr int32_t kMaxFrameSide = 8192;
  // Room for the audio stream's format record.
  static constexpr uint32_t kAudioFormatRoom = 512;
  // The largest INFO list body kept.
  static constexpr uint32_t kMaxInfoBytes = 64 * 1024;

  using StatusCallback = std::function<void(const std::string& text)>;

  // The own-movie reader decodes video with decoders of this maker.
  explicit CAviInspector(AviVideoDecoderMaker makeDecoder = InstalledAviVideoDecoder());
  virtual ~CAviInspector();
  CAviInspector(const CAviInspector&) = delete;
  CAviInspector& operator=(const CAviInspector&) = delete;

  // Opens the files Inspect, the repair and OpenOwnMovie read (a read-only
  // CAviFileSource unless replaced).
  void SetSourceOpener(AviByteSourceOpener opener) { m_openSource = std::move(opener); }
  // Receives every status text as it changes.
  void SetStatusCallback(StatusCallback callback) { m_status = std::move(callback); }
  const std::string& StatusText() const { return m_statusText; }
  // The reason of the last failed patch or repair, or of a read error met by
  // the last inspection, in Korean.
  const std::string& ErrorText() const { return m_errorText; }

  // ---- Inspection ------------------------------------------------------
  // 1 when the header lists and the whole movie list were read up to idx1
  // and the movie list is whole; -1 otherwise: no AVI, a header that ends
  // early (the damaged flag stays clear: there is no movie list to rebuild),
  // a damaged movie list (the damaged flag is set). The report fields hold
  // what was found either way. Chunks of the video and sound streams count
  // under any stream number ("01dc", "00wb", "00db" from other programs);
  // chunks of other streams are skipped whole.
  int Inspect(const std::string& path);
  // The same over bytes the caller holds. No file is kept and no path is
  // known, so a later patch or repair is refused.
  int InspectSource(std::unique_ptr<IAviByteSource> source);

  const std::string& GetPath() const { return m_path; }
  bool IsAvi() const { return m_isAvi; }
  bool IsDamaged() const { return m_damaged; }
  bool HasVideoHeader() const { return m_hasVideoHeader; }
  bool HasAudioHeader() const { return m_hasAudioHeader; }
  bool HasIndx() const { return m_hasIndx; }
  bool HasIdx1() const { return m_hasIdx1; }
  bool HasInfo() const { return !m_info.empty(); }
  // The INFO list body (without the "INFO" type); empty when none was read.
  std::span<const uint8_t> InfoBody() const;
  // The zero-terminated text at byte 8 of the INFO body (the ISFT text).
  std::string InfoText() const;

  int32_t GetWidth() const;
  int32_t GetHeight() const;
  uint32_t GetTotalFrames() const;        // avih dwTotalFrames
  uint32_t GetMicroSecPerFrame() const;   // avih dwMicroSecPerFrame
  std::string GetVideoHandler() const;    // video strh fccHandler, four characters
  uint32_t GetFramesPerSecond() const;    // video strh dwRate (frames a second x 1000 in the suite's files)
  uint32_t GetVideoScale() const;         // video strh dwScale
  uint32_t GetVideoLength() const;        // video strh dwLength
  uint16_t GetAudioFormatTag() const { return m_audioFormatTag; }
  uint16_t GetAudioChannels() const { return m_audioChannels; }
  uint32_t GetAudioSamplesPerSec() const { return m_audioSamplesPerSec; }
  uint32_t GetAudioAvgBytesPerSec() const { return m_audioAvgBytesPerSec; }
  uint16_t GetAudioBlockAlign() const { return m_audioBlockAlign; }
  uint16_t GetAudioExtraSize() const { return m_audioExtraSize; }
  uint32_t GetAudioRate() const;          // audio strh dwRate
  // Chunks of the movie list: counted by Inspect, or the idx1 entries of an
  // own movie; CountAudioBlocks replaces both with its block and frame counts.
  int GetVideoCount() const { return m_videoCount; }
  int GetAudioCount() const { return m_audioCount; }
  // File offsets recorded by Inspect.
  uint64_t GetMovieDataStart() const { return m_movieDataStart; }
  uint64_t GetVideoRateOffset() const { return m_videoRateOffset; }

  // Writes the frame period (avih dwMicroSecPerFrame) and the video stream
  // rate into the inspected file; nothing else changes. With the suite's
  // scale of 1001 the given rate is written; with any other scale the rate
  // that keeps the header consistent, scale x 10^6 / period rounded. False
  // (with ErrorText) when the file is no inspected AVI with a video header,
  // the period is 0 or the file cannot be written.
  bool PatchFrameDuration(uint32_t microSecPerFrame, uint32_t rate);

  // ---- Repair (after Inspect, always in this order) --------------------
  // Reopens the inspected file and starts outputPath's movie with a
  // provisional header built from what was read; it is written beside the
  // name, which it takes only when RepairFinish succeeds (an earlier file of
  // the name stays until then). Refused: no inspected AVI with both
  // stream headers, an output that is the inspected file itself (under any
  // name), a source that cannot be reopened or an output that cannot be made.
  bool RepairBegin(const std::string& outputPath);
  // Copies every whole chunk of the video and sound streams in the movie
  // list, in order, up to idx1, the end of the file or the first chunk cut
  // short, as "00dc" and "01wb"; index chunks ("ix00", ...) and other
  // streams' chunks are left out. Video chunks are key frames by their MPEG-4
  // picture type. Of the sound chunks that no video chunk follows (a
  // recording killed after a block's sound, before its frames), those whose
  // middle lies past the picture's end are left out, so sound and picture
  // end together; a file without video keeps them. False (with ErrorText)
  // when the source cannot be read (a read error is not the end of the file)
  // or no chunk was copied.
  // A stop requested through stop ends the copy between two chunks as a
  // failure ("cancelled"), like a source that cannot be read.
  bool RepairCopyChunks(std::stop_token stop = {});
  bool RepairWriteIndex();
  // Rewrites the header with the counts and closes both files. False when any
  // step failed: nothing is kept under the output's name then.
  bool RepairFinish();
  // Chunks copied by the repair; safe to read from another thread while
  // RepairCopyChunks runs (a progress display).
  uint32_t RepairedVideoChunks() const { return m_repairVideo; }
  uint32_t RepairedAudioChunks() const { return m_repairAudio; }
  // Sound chunks the last copy left out after the last video chunk.
  uint32_t RepairDroppedSoundChunks() const { return m_repairDroppedSound; }
  // The text a cancelled copy leaves in ErrorText.
  static constexpr const char* kRepairCancelledText = "복구를 취소하였습니다.";

  // ---- The suite's own movies ------------------------------------------
  // The own-movie check, the index load and the first key frame's decode.
  bool OpenOwnMovie(const std::string& path);
  bool OpenOwnMovie(std::unique_ptr<IAviByteSource> source);
  bool IsOpen() const { return m_source != nullptr && !m_closed; }

  // Cursor to the first index entry; opens the XviD decompressor; every
  // video chunk read is decoded as it is read.
  bool BeginRead();
  // Reads the entry under the cursor and moves on: kVideoChunk (decoded into
  // DecodedFrame; VideoChunk holds the data), kAudioChunk (AudioChunk holds
  // it), kEndOfIndex, or kChunkUnreadable.
  int ReadNextChunk();
  // Whether ReadNextChunk decodes the video chunks it reads (until the next
  // BeginRead). A reader that copies chunks turns it off and decodes only
  // the chunks whose pictures it wants with DecodeVideoChunk, starting each
  // run of decodes at a key frame.
  void SetDecodeWhileReading(bool decode) { m_decodeWhileReading = decode; }
  // Decodes the video chunk read last into DecodedFrame; false when there is
  // none or no decoder.
  bool DecodeVideoChunk();
  void EndRead();
  // Sound blocks = "01wb" entries less one (0 without sound) and the frames
  // they span at the stream's rate (249.9 ms of video a block); both become
  // the audio and video counts. Returns the block count.
  int CountAudioBlocks();
  // The index position of sound block n (1 the first "01wb" entry);
  // keyPosition gets the last video key frame's position on the way.
  int FindAudioBlock(int n, int& keyPosition);
  // framePosition gets the position of video frame n (1 the first "00dc");
  // returns the position of the nearest video key frame at or before it (0
  // when there is none).
  int FindKeyFrameBefore(int n, int& framePosition);
  // Moves the cursor n entries past the first, counting "00dc" entries as
  // video and the others as sound; false when the index ends first.
  bool SeekToEntry(int n, int& videoCount, int& audioCount);
  void Close();

  const std::vector<AviIndexEntry>& Index() const { return m_index; }
  // The offset of the "movi" list type: index offsets count from here.
  uint64_t MovieListOffset() const { return m_movieListOffset; }
  uint32_t MovieListSize() const { return m_movieListSize; }
  const BitmapInfoHeader& FrameFormat() const { return m_frameFormat; }
  uint32_t FrameBytes() const { return m_frameBytes; }
  // The first key frame (FrameBytes bytes).
  std::span<const uint8_t> FirstFrame() const { return m_firstFrame; }
  // The last decoded frame (FrameBytes bytes).
  std::span<const uint8_t> DecodedFrame() const;
  // The last video chunk read (padded size) and its index flags.
  std::span<const uint8_t> VideoChunk() const;
  uint32_t VideoChunkFlags() const { return m_videoChunkFlags; }
  // The last sound chunk read (padded size).
  std::span<const uint8_t> AudioChunk() const;

  // The own-movie check alone: the fixed-order piece reads and compares of
  // the header, up to the idx1 id.
  static bool IsOwnMovieHeader(IAviByteSource& source);
  // True when an MPEG-4 video chunk starts an intra-coded picture; a chunk
  // without a picture start code is judged by its size (1001 bytes or more).
  static bool IsKeyVideoChunk(std::span<const uint8_t> chunk);

 private:
  void ResetInspection();
  void ShowStatus(const std::string& text);
  bool Fail(std::string text);
  int ParseHeaderLists(IAviByteSource& source);
  int InspectOpened(IAviByteSource& source);
  int ScanMovieList(IAviByteSource& source, uint64_t position);
  // What a movie-list chunk id stands for.
  enum class EMovieChunk { kVideo, kAudio, kIndex, kIdx1, kOtherStream, kUnknown };
  EMovieChunk ClassifyMovieChunk(uint32_t id) const;
  void NoteReadError(const IAviByteSource& source, const char* text);
  void ReadStreamHeader(IAviByteSource& source, uint64_t position, uint32_t size, uint32_t& streamType);
  void ReadStreamFormat(IAviByteSource& source, uint64_t position, uint32_t size, uint32_t streamType);
  void ReadInfo(IAviByteSource& source, uint64_t position, uint32_t size);
  void StoreAudioFormat(uint32_t size);

  // Where the fixed-order header reads of the own-movie check end.
  bool ReadOwnMovieHeader(IAviByteSource& source, uint64_t& idx1SizeOffset);
  bool OpenDecompressor();
  bool DecodeFirstKeyFrame();
  // Reads the chunk of an index entry into buffer (its size padded, the pad
  // byte zero); false when the chunk disagrees with the entry or the file.
  bool ReadIndexedChunk(const AviIndexEntry& entry, std::vector<uint8_t>& buffer, uint32_t maxBytes);
  // Past the unknown chunk id at position: the offset of the next video,
  // sound or index chunk id or idx1 (the source's length when there is none).
  uint64_t NextKnownChunk(IAviByteSource& source, uint64_t position) const;
  std::vector<uint8_t> RepairHeaderBytes(bool final) const;
  bool RepairWriteChunk(uint32_t chunkId, const uint8_t* data, uint32_t size, uint32_t flags);
  // A chunk of the repair's source: where it starts and its data's size.
  struct RepairChunk {
    uint64_t position;
    uint32_t size;
  };
  // Reads the chunk at position of the source and writes it; false at the
  // output's size limit or when reading or writing failed.
  bool RepairCopyChunk(uint64_t position, uint32_t size, bool video, int total, std::vector<uint8_t>& data);
  // How many of the sound chunks, following those copied, begin their
  // second half before the end of the picture copied.
  size_t SoundChunksWithinPicture(const std::vector<RepairChunk>& sound) const;
  bool RepairWrite(const void* data, size_t size);
  void RepairAbandon();

  AviByteSourceOpener m_openSource = CAviFileSource::Opener();
  StatusCallback m_status;
  std::string m_statusText;
  std::string m_errorText;

  // What the inspection read.
  std::string m_path;
  std::array<uint8_t, 20> m_riffHead{};
  std::array<uint8_t, 68> m_hdrlBlock{};
  std::array<uint8_t, 64> m_videoStrh{};
  std::array<uint8_t, 48> m_videoStrf{};
  std::array<uint8_t, 64> m_audioStrh{};
  std::array<uint8_t, kAudioFormatRoom> m_audioFormat{};
  uint16_t m_audioFormatTag = 0;
  uint16_t m_audioChannels = 0;
  uint32_t m_audioSamplesPerSec = 0;
  uint32_t m_audioAvgBytesPerSec = 0;
  uint16_t m_audioBlockAlign = 0;
  uint16_t m_audioExtraSize = 0;
  std::vector<uint8_t> m_info;  // the INFO body and a terminating zero
  uint64_t m_microSecPerFrameOffset = 0;
  uint64_t m_videoRateOffset = 0;
  uint64_t m_movieDataStart = 0;
  uint64_t m_declaredMovieListEnd = 0;
  bool m_isAvi = false;
  bool m_damaged = false;
  bool m_hasVideoHeader = false;
  bool m_hasAudioHeader = false;
  bool m_hasIndx = false;
  bool m_hasIdx1 = false;
  // Stream numbers of the reported video and sound streams (the first "vids"
  // and "auds" stream headers); -1 until found.
  int m_streamCount = 0;
  int m_videoStream = -1;
  int m_audioStream = -1;
  int m_videoCount = 0;
  int m_audioCount = 0;

  // The open file: the own movie being read, or the repair's source.
  std::unique_ptr<IAviByteSource> m_source;
  bool m_closed = true;

  // The index and the read cursor.
  std::vector<AviIndexEntry> m_index;
  size_t m_cursor = 0;
  uint64_t m_movieListOffset = 0;
  uint32_t m_movieListSize = 0;

  // Decoding.
  AviVideoDecoderMaker m_makeDecoder;
  std::unique_ptr<IAviVideoDecoder> m_decompressor;
  BitmapInfoHeader m_frameFormat;
  uint32_t m_frameBytes = 0;
  std::vector<uint8_t> m_firstFrame;
  std::vector<uint8_t> m_decodedFrame;  // twice the frame
  std::vector<uint8_t> m_videoChunk;
  uint32_t m_videoChunkSize = 0;
  uint32_t m_videoChunkFlags = 0;
  bool m_decodeWhileReading = true;
  std::vector<uint8_t> m_audioChunk;
  uint32_t m_audioChunkSize = 0;

  // The repair's source and output.
  std::unique_ptr<IAviByteSource> m_repairSource;
  std::unique_ptr<IAviFileSink> m_output;
  std::vector<AviIndexEntry> m_repairIndex;
  uint64_t m_repairLength = 0;
  uint32_t m_repairMovieListSize = 0;
  std::atomic<uint32_t> m_repairVideo{0};
  std::atomic<uint32_t> m_repairAudio{0};
  std::atomic<uint32_t> m_repairDroppedSound{0};
  bool m_repairFailed = false;      // the output could not be written: writing stops
  bool m_repairIncomplete = false;  // the source could not be read, or gave no chunk
};
