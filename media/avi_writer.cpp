/*
 * Writes a two-stream AVI movie through an IAviFileSink: a provisional header when the file opens,
 * then video chunks from the codec set's compressor and sound chunks from its encoder, and at
 * Close the idx1 index, a JUNK chunk holding the first and last pictures, and the header patched
 * in place. Encoded sound comes out later than its PCM goes in, so each sound block leaves a held
 * placeholder, and video written behind it is held too. WriteHeldChunks releases that queue in
 * call order. Each chunk is checked against the RIFF size limit, and the first error's text is
 * kept.
 */
#include "media/avi_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "media/little_endian.h"
#include "media/recording_size.h"
#include "media/streaming_copy.h"
#include "platform/message_box.h"

namespace {

// This is the id and size head before each chunk's data, and also the idx1 and JUNK heads that
// FitsInFile reserves room for.
constexpr uint32_t kChunkHeaderBytes = 8;
// A RIFF size field holds the file length less 8.
constexpr uint64_t kMaxFileLength = 0xFFFFFFFFull + 8;
// The largest picture the writer keeps for the tail: 8192 x 8192 x 3 bytes.
constexpr uint64_t kMaxTailFrameBytes = 8192ull * 8192ull * 3ull;

constexpr const char* kCannotCreateText = "동영상 파일을 만들 수 없습니다.";
constexpr const char* kWriteFailedText =
    "동영상 파일을 쓰지 못했습니다. 디스크 공간이 모자라거나 드라이브가 분리되었습니다.";
constexpr const char* kTooLargeText = "동영상 파일이 4GB에 이르러 더 쓸 수 없습니다.";
constexpr const char* kBadFrameSizeText = "동영상의 화면 크기가 올바르지 않습니다.";

// Chunks are padded to an even length: 7 gives 8, and 8 stays 8.
uint32_t Padded(uint32_t size) { return size + (size & 1u); }

bool IsVideoChunk(uint32_t chunkId) { return chunkId == kAviVideoChunkId; }

}  // namespace

CAviWriter::CAviWriter(const BitmapInfoHeader& input, uint32_t microSecPerFrame, uint32_t rate,
                       const AviCodecSet& codecs)
    : CAviWriter(EVariant::kDrovi, input, AviFrameRate{microSecPerFrame, rate}, codecs) {}

CAviWriter::CAviWriter(const BitmapInfoHeader& input, const WaveFormat* /*soundFormat*/, int rateCode,
                       const AviCodecSet& codecs)
    : CAviWriter(EVariant::kDrovi, input, AviFrameRateForCode(rateCode), codecs) {}

CAviWriter::CAviWriter(EVariant variant, const BitmapInfoHeader& input, AviFrameRate frameRate,
                       const AviCodecSet& codecs)
    : m_variant(variant), m_input(input), m_frameRate(frameRate) {
  Construct(codecs);
}

CAviWriter::~CAviWriter() {
  // A writer deleted before Close leaves the provisional header: the file
  // reads as damaged and the inspector can repair it.
  if (m_sink) m_sink->Close();
  FreeIndex();
}

// Sets the header's timing and size, then refuses a picture the tail cannot hold; m_tailFrameBytes
// then stays 0, which OpenFile and OpenSink take as an unusable writer.
void CAviWriter::Construct(const AviCodecSet& codecs) {
  m_header.SetFrameTiming(m_frameRate.microSecPerFrame, m_frameRate.rate);
  m_header.SetFrameSize(m_input.width, m_input.height);
  // A negative (top-down) height counts its absolute rows, and a width of 0 or less makes
  // tailBytes 0. For 640 x -480 the tail picture is 640 x 480 x 3 = 921600 bytes.
  const uint64_t rows = static_cast<uint64_t>(m_input.height < 0 ? -static_cast<int64_t>(m_input.height)
                                                                  : m_input.height);
  const uint64_t tailBytes = static_cast<uint64_t>(std::max(m_input.width, 0)) * rows * 3;
  if (tailBytes == 0 || tailBytes > kMaxTailFrameBytes) {
    Fail(kBadFrameSizeText);
    return;
  }
  // XviD refuses odd sides; telling the user to reinstall it would mislead.
  if (!IsEvenRecordingSize(m_input.width, m_input.height)) {
    // The kDrovi variant tells the user here; kTong tells the user only when OpenFile is called.
    m_oddSize = true;
    Fail(OddSizeText(m_input.width, std::abs(m_input.height)));
    if (m_variant == EVariant::kDrovi) ShowMessageBox(m_errorText);
    return;
  }
  // The first, last and next-last pictures each get the whole tail size up front, so no frame
  // allocates them again.
  m_tailFrameBytes = tailBytes;
  m_firstFrame.assign(tailBytes, 0);
  m_lastFrame.assign(tailBytes, 0);
  m_nextLastFrame.assign(tailBytes, 0);

  if (!SelectVideoCodec(codecs)) {
    // Without XviD the writer has no buffers and no sound stream; OpenFile
    // fails. DroviTong's writer shows the message when the file is opened.
    if (m_variant == EVariant::kDrovi) ShowMessageBox(kXvidMissingText);
    return;
  }
  // The compressed buffer holds twice the compressor's stated maximum; WriteVideoFrame refuses a
  // frame reported larger than the buffer.
  m_compressedFrame.assign(static_cast<size_t>(m_compressor->MaxCompressedSize()) * 2, 0);
  m_sound.reserve(2 * kMaxAudioBlockBytes);
  // A failed probe leaves m_encoder empty, which is reported only when WriteHeaders runs.
  ProbeAudioEncoder(codecs);
}

bool CAviWriter::SelectVideoCodec(const AviCodecSet& codecs) {
  std::unique_ptr<IAviVideoCompressor> compressor;
  if (codecs.makeVideoCompressor) compressor = codecs.makeVideoCompressor();
  // A compressor with no stated maximum compressed size is rejected, since its frame buffer would
  // be empty.
  if (!compressor || !compressor->Open(m_input) || compressor->MaxCompressedSize() == 0) return false;
  compressor->SetFramePeriod(m_frameRate.microSecPerFrame);
  // The compressor's output format becomes the video strf bytes of the header.
  m_header.SetVideoFormat(compressor->OutputFormat().ToBytes());
  m_compressor = std::move(compressor);
  return true;
}

bool CAviWriter::ProbeAudioEncoder(const AviCodecSet& codecs) {
  std::unique_ptr<IAviAudioEncoder> encoder;
  if (codecs.makeAudioEncoder) encoder = codecs.makeAudioEncoder();
  if (!encoder) return false;
  // The first compressed format of 48000 bytes a second that PCM reaches.
  const std::optional<WaveFormat> format = encoder->Probe();
  // PCM (format tag 1) is refused, as is any rate other than 48000 bytes a second; the header
  // takes the format only once the encoder also opens.
  if (!format || format->formatTag == 1 || format->avgBytesPerSec != 48000) return false;
  if (!encoder->Open()) return false;
  m_header.SetAudioFormat(*format);
  m_encoder = std::move(encoder);
  return true;
}

void CAviWriter::FreeIndex() {
  m_index.clear();
  m_index.shrink_to_fit();
}

void CAviWriter::SetFramePeriod(uint32_t microSecPerFrame) {
  // The header's period and rate follow the new period (40000 gives 25000 over 1001); the
  // compressor gets the period as given, not AviCompressorFramePeriod's value.
  m_frameRate = AviFrameRateForPeriod(microSecPerFrame);
  m_header.SetFrameTiming(m_frameRate.microSecPerFrame, m_frameRate.rate);
  if (m_compressor) m_compressor->SetFramePeriod(microSecPerFrame);
}

std::string CAviWriter::OddSizeText(int width, int height) {
  char text[160];
  // A text longer than the 160-byte buffer is cut short by snprintf.
  std::snprintf(text, sizeof text, kOddSizeFormat, width, height);
  return text;
}

bool CAviWriter::OpenFile(const std::string& path, EAviOutput output) {
  // Close resets m_sink but leaves m_opened set, so a writer opens at most one file.
  if (m_sink || m_opened) return false;
  if (m_tailFrameBytes == 0) {
    // DroviTong's writer tells the user when the file is opened.
    if (m_oddSize && m_variant == EVariant::kTong) ShowMessageBox(m_errorText);
    return false;
  }
  if (!m_compressor) {
    if (m_variant == EVariant::kTong) ShowMessageBox(kXvidMissingText);
    return Fail(kXvidMissingText);
  }
  std::string reason;
  std::unique_ptr<CAviFileSink> sink = CAviFileSink::Create(path, output, &reason);
  // The error names the path and the sink's reason on separate lines.
  if (!sink) return Fail(std::string(kCannotCreateText) + "\n" + path + "\n" + reason);
  return OpenSink(std::move(sink));
}

void CAviWriter::AbandonFile() {
  if (m_sink) m_sink->Abandon();
}

bool CAviWriter::OpenSink(std::unique_ptr<IAviFileSink> sink) {
  // One writer, one file.
  if (m_sink || m_opened || !sink || m_tailFrameBytes == 0) return false;
  if (!m_compressor) return Fail(kXvidMissingText);
  m_sink = std::move(sink);
  // Errors noted before this open are dropped; from here, m_errorText holds the first error of
  // this file.
  m_errorText.clear();
  m_writeFailed = false;
  if (!WriteHeaders()) {
    // A recording's own new file stays, empty; nothing replaces a file.
    m_sink->Abandon();
    m_sink->Close();
    m_sink.reset();
    return false;
  }
  m_opened = true;
  return true;
}

bool CAviWriter::WriteHeaders() {
  if (!m_encoder) {
    ShowMessageBox(kAc3MissingText);
    return Fail(kAc3MissingText);
  }
  // Every count starts over and the index is emptied, so the header and idx1 describe only this
  // file.
  m_fileLength = 0;
  m_movieListSize = 0;
  m_videoFrames = 0;
  m_audioChunks = 0;
  m_indexWritten = false;
  m_sound.clear();
  m_held.clear();
  m_heldBytes = 0;
  m_soundRunning = false;
  m_soundEnded = false;
  FreeIndex();
  m_header.SetRiffSize(0);
  m_header.SetHdrlSize(CAviHeaderImage::kProvisionalHdrlSize);
  m_header.SetVideoFrames(0);
  m_header.SetAudioChunks(0);
  // In the open file the ISFT size is 0; kTong stamps kStamp now, and the other variant writes a
  // provisional text that PatchHeader replaces.
  m_header.SetInfoText(m_variant == EVariant::kTong ? kStamp : kProvisionalText,
                       CAviHeaderImage::kProvisionalIsftSize);
  m_header.SetMovieListSize(0);
  const std::span<const uint8_t, CAviHeaderImage::kBytes> bytes = m_header.Bytes();
  if (!WriteBytes(bytes.data(), bytes.size())) return false;
  // The movie list size counts the "movi" type, so the first chunk's index offset is 4, as
  // AviIndexEntry expects.
  m_movieListSize = 4;
  return true;
}

bool CAviWriter::WriteVideoFrame(const uint8_t* frame, uint32_t size) {
  // A picture shorter than the input format's image bytes is refused before anything is
  // compressed.
  if (!CanWriteChunk() || frame == nullptr || size < DibImageBytes(m_input)) return false;
  // The tail's copy of the picture (the caller's buffer does not outlive the
  // call) is made before XviD reads it: the copy brings the picture into the
  // cache for the encoder's colour conversion, and its streaming stores keep
  // the encoder's working set. It becomes the last frame only once the frame
  // is written. A 24-bit picture holds at least the tail's bytes; a shorter
  // one overwrites only the start of the last frame, as KeepTailFrame does.
  const bool wholeTail = size >= m_nextLastFrame.size();
  if (wholeTail) StreamingCopy(m_nextLastFrame.data(), frame, m_nextLastFrame.size());
  uint32_t compressedSize = 0;
  uint32_t keyFlag = 0;
  if (!m_compressor->CompressFrame(std::span<const uint8_t>(frame, size), m_compressedFrame, compressedSize,
                                   keyFlag) ||
      compressedSize > m_compressedFrame.size()) {
    return false;
  }
  // The size check needs the compressed length, so it comes after compression; the copy made above
  // is not the last frame yet.
  if (!FitsInFile(compressedSize)) return Fail(kTooLargeText);
  if (!wholeTail) {
    KeepTailFrame(frame, size);
  } else {
    // The swap makes the copy the last frame without copying it again; the first whole frame also
    // becomes the first picture of the JUNK tail.
    m_lastFrame.swap(m_nextLastFrame);
    if (m_firstFramePending) {
      m_firstFrame = m_lastFrame;
      m_firstFramePending = false;
    }
  }
  // While sound chunks are held, this frame waits behind them, so the file keeps the order of the
  // calls.
  return WriteOrHold(kAviVideoChunkId, m_compressedFrame.data(), compressedSize, keyFlag);
}

bool CAviWriter::WriteAudioBlock(const uint8_t* block, uint32_t size) {
  if (!CanWriteChunk() || block == nullptr || size == 0 || size > kMaxAudioBlockBytes) return false;
  // A stream ended by EndSoundStream is restarted before its next block is fed.
  if (m_soundEnded) {
    if (!m_encoder->RestartStream()) return Fail(kAc3MissingText);
    m_soundEnded = false;
  }
  uint32_t chunkBytes = 0;
  // The encoder appends its output to m_sound and sets chunkBytes, the size of this block's sound
  // chunk.
  if (!m_encoder->Feed(block, size, m_sound, chunkBytes) || chunkBytes > kMaxAudioBlockBytes) return false;
  m_soundRunning = true;
  if (!FitsInFile(chunkBytes)) return Fail(kTooLargeText);
  // A sound placeholder has chunkId 0 and no data of its own; its bytes are taken from the front
  // of m_sound when it is written.
  m_held.push_back(HeldChunk{0, chunkBytes, kAviIndexKeyFrame, {}});
  m_heldBytes += kChunkHeaderBytes + Padded(chunkBytes);
  // Writes whatever held chunks are ready, without ending the sound stream.
  return WriteHeldChunks(false, false);
}

bool CAviWriter::WriteCompressedFrame(const uint8_t* data, uint32_t size, uint32_t indexFlags) {
  if (!CanWriteChunk() || (data == nullptr && size > 0)) return false;
  if (!FitsInFile(size)) return Fail(kTooLargeText);
  // The chunk's first bytes, up to the tail size, become the last picture, and while one is
  // pending also the first.
  KeepTailFrame(data, size);
  return WriteOrHold(kAviVideoChunkId, data, size, indexFlags);
}

bool CAviWriter::WriteChunk(std::string_view id, uint32_t size, const uint8_t* data, uint32_t indexFlags) {
  if (id.size() < 4 || (data == nullptr && size > 0)) return false;
  const uint32_t chunkId = AviFourCC(id.substr(0, 4));
  // A video chunk keeps its place behind held sound. Any other id ends the sound stream, keeping
  // each held chunk's size, and is then written at once with the key flag.
  if (IsVideoChunk(chunkId)) return WriteOrHold(chunkId, data, size, indexFlags);
  return EndSoundStream(true) && WriteMovieChunk(chunkId, data, size, kAviIndexKeyFrame);
}

bool CAviWriter::WriteEncodedAudio(const uint8_t* data, uint32_t size) {
  if (data == nullptr && size > 0) return false;
  return EndSoundStream(true) && WriteMovieChunk(kAviAudioChunkId, data, size, kAviIndexKeyFrame);
}

bool CAviWriter::WriteOrHold(uint32_t chunkId, const uint8_t* data, uint32_t size, uint32_t indexFlags) {
  // With nothing held, the chunk goes straight to the file; otherwise its data is copied into the
  // queue.
  if (m_held.empty()) return WriteMovieChunk(chunkId, data, size, indexFlags);
  if (!CanWriteChunk()) return false;
  if (!FitsInFile(size)) return Fail(kTooLargeText);
  m_held.push_back(HeldChunk{chunkId, size, indexFlags, std::vector<uint8_t>(data, data + size)});
  m_heldBytes += kChunkHeaderBytes + Padded(size);
  return true;
}

bool CAviWriter::WriteHeldChunks(bool streamEnd, bool keepSize) {
  while (!m_held.empty()) {
    // Chunks leave in queue order, and a sound chunk that is not ready stops the queue, so the
    // video held behind it waits too.
    const bool sound = m_held.front().chunkId == 0;
    // Without the stream's end a sound chunk waits for its whole bytes.
    if (sound && !streamEnd && m_sound.size() < m_held.front().size) break;
    HeldChunk chunk = std::move(m_held.front());
    m_held.pop_front();
    m_heldBytes -= kChunkHeaderBytes + Padded(chunk.size);
    if (!sound) {
      if (!WriteMovieChunk(chunk.chunkId, chunk.data.data(), chunk.size, chunk.indexFlags)) return false;
      continue;
    }
    // last is true when no other sound placeholder remains behind this one.
    const bool last = std::none_of(m_held.begin(), m_held.end(), [](const HeldChunk& held) { return held.chunkId == 0; });
    // The stream's last chunk carries the rest of its final frame.
    const size_t bytes = streamEnd && last && !keepSize ? m_sound.size() : std::min<size_t>(chunk.size, m_sound.size());
    const bool written = WriteMovieChunk(kAviAudioChunkId, m_sound.data(), static_cast<uint32_t>(bytes), kAviIndexKeyFrame);
    m_sound.erase(m_sound.begin(), m_sound.begin() + static_cast<std::ptrdiff_t>(bytes));
    // At the stream's end the last sound chunk leaves m_sound empty, so bytes beyond a kept size
    // are dropped.
    if (streamEnd && last) m_sound.clear();
    // The bytes leave m_sound even when the write fails.
    if (!written) return false;
  }
  return true;
}

bool CAviWriter::EndSoundStream(bool keepSize) {
  if (m_soundRunning) {
    // Finish runs once per stream; the flags stop it from repeating and make WriteAudioBlock
    // restart the encoder.
    m_soundRunning = false;
    m_soundEnded = true;
    if (!m_encoder->Finish(m_sound)) return Fail(kAc3MissingText);
  }
  return WriteHeldChunks(true, keepSize);
}

void CAviWriter::RestartVideoSequence() {
  if (m_compressor) m_compressor->RestartSequence();
}

bool CAviWriter::RestartAudioStream() {
  if (!m_encoder) return false;
  if (!EndSoundStream(true)) return false;
  // Cleared so that the next WriteAudioBlock does not restart the stream a second time.
  m_soundEnded = false;
  if (m_encoder->RestartStream()) return true;
  return Fail(kAc3MissingText);
}

// No chunk goes in after an error or once idx1 is written, since the index would not list it.
bool CAviWriter::CanWriteChunk() const { return m_sink && !HasError() && !m_indexWritten; }

bool CAviWriter::FitsInFile(uint32_t dataSize) const {
  // Room for the held chunks, this chunk, the index with its entry and the
  // JUNK tail.
  const uint64_t after = m_fileLength + m_heldBytes + kChunkHeaderBytes + Padded(dataSize) + kChunkHeaderBytes +
                         uint64_t{kAviIndexEntryBytes} * (m_index.size() + m_held.size() + 1) + kChunkHeaderBytes +
                         2 * m_tailFrameBytes;
  // kMaxFileLength keeps the RIFF size, the length less 8, within 32 bits. Example: after the
  // 442-byte header with nothing held, a 1001-byte chunk with a 640 x 480 tail needs 442 + 8 +
  // 1002 + 8 + 16 + 8 + 1843200 = 1844684 bytes.
  return after <= kMaxFileLength;
}

void CAviWriter::KeepTailFrame(const uint8_t* data, uint32_t size) {
  // Copies at most the tail's size, so a shorter chunk overwrites only the start of each picture.
  const size_t count = static_cast<size_t>(std::min<uint64_t>(size, m_tailFrameBytes));
  if (count == 0) return;
  if (m_firstFramePending) {
    std::memcpy(m_firstFrame.data(), data, count);
    m_firstFramePending = false;
  }
  std::memcpy(m_lastFrame.data(), data, count);
}

bool CAviWriter::WriteMovieChunk(uint32_t chunkId, const uint8_t* data, uint32_t size, uint32_t indexFlags) {
  if (!CanWriteChunk()) return false;
  if (!FitsInFile(size)) return Fail(kTooLargeText);
  uint8_t head[kChunkHeaderBytes];
  PutLe32(head, chunkId);
  PutLe32(head + 4, size);
  static constexpr uint8_t kPad = 0;
  if (!WriteBytes(head, sizeof head) || !WriteBytes(data, size) || ((size & 1u) && !WriteBytes(&kPad, 1))) {
    return false;
  }
  // An entry's offset is the movie list size before its chunk: a first chunk of 1001 bytes gets 4
  // and leaves the size at 4 + 8 + 1002 = 1014, which is the next chunk's offset.
  m_index.push_back(AviIndexEntry{chunkId, indexFlags, m_movieListSize, size});
  m_movieListSize += kChunkHeaderBytes + Padded(size);
  if (IsVideoChunk(chunkId)) {
    ++m_videoFrames;
  } else {
    // Any id other than the video id counts as a sound chunk in the header.
    ++m_audioChunks;
  }
  // Once a sound block the buffered bytes go to the kernel: a recording
  // killed now keeps everything up to this block.
  if (chunkId == kAviAudioChunkId && !m_sink->Flush()) return FailWrite();
  return true;
}

bool CAviWriter::WriteIndex() {
  if (!m_sink || m_writeFailed || m_indexWritten) return false;
  // The sound ends on a whole frame, and the chunks held behind it follow.
  if (!HasError()) EndSoundStream(false);
  if (m_writeFailed) return false;
  // idx1 holds 16 bytes per entry after its 8-byte head: three chunks give 56 bytes, with a size
  // field of 48.
  std::vector<uint8_t> bytes(kChunkHeaderBytes + m_index.size() * kAviIndexEntryBytes);
  PutLe32(bytes.data(), AviFourCC("idx1"));
  PutLe32(bytes.data() + 4, static_cast<uint32_t>(m_index.size() * kAviIndexEntryBytes));
  uint8_t* p = bytes.data() + kChunkHeaderBytes;
  for (const AviIndexEntry& entry : m_index) {
    PutLe32(p, entry.chunkId);
    PutLe32(p + 4, entry.flags);
    PutLe32(p + 8, entry.offset);
    PutLe32(p + 12, entry.size);
    p += kAviIndexEntryBytes;
  }
  if (!WriteBytes(bytes.data(), bytes.size())) return false;
  m_indexWritten = true;
  return true;
}

bool CAviWriter::WriteJunk() {
  uint8_t head[kChunkHeaderBytes];
  PutLe32(head, AviFourCC("JUNK"));
  // The JUNK body holds the first and the last picture, the 2 x tail bytes that FitsInFile
  // reserved.
  PutLe32(head + 4, static_cast<uint32_t>(2 * m_tailFrameBytes));
  return WriteBytes(head, sizeof head) && WriteBytes(m_firstFrame.data(), m_firstFrame.size()) &&
         WriteBytes(m_lastFrame.data(), m_lastFrame.size());
}

bool CAviWriter::Close() {
  if (!m_sink) return false;
  // A closed movie always carries its index, so it always reads as whole.
  if (!m_writeFailed && !m_indexWritten) WriteIndex();
  if (!m_writeFailed) WriteJunk();
  // The header is patched even after a failed write; a failure here is noted through FailWrite.
  PatchHeader();
  // A movie that failed never replaces an earlier file.
  if (HasError()) m_sink->Abandon();
  // A close that loses bytes counts as a write failure. The result reports only write failures, so
  // a file kept after any other error still returns true.
  if (!m_sink->Close() && !m_writeFailed) FailWrite();
  m_sink.reset();
  return !m_writeFailed;
}

bool CAviWriter::PatchHeader() {
  // The RIFF size is the file length less 8, clamped so it goes neither below 0 nor past 32 bits.
  m_header.SetRiffSize(static_cast<uint32_t>(std::clamp<uint64_t>(m_fileLength, 8, kMaxFileLength) - 8));
  m_header.SetHdrlSize(CAviHeaderImage::kFinalHdrlSize);
  m_header.SetVideoFrames(m_videoFrames);
  m_header.SetAudioChunks(m_audioChunks);
  m_header.SetInfoText(kStamp, CAviHeaderImage::kFinalIsftSize);
  m_header.SetMovieListSize(m_movieListSize);
  // Everything up to the "movi" type, which stays as written.
  const std::span<const uint8_t, CAviHeaderImage::kBytes> bytes = m_header.Bytes();
  // Writes 438 bytes from offset 0 and stops before the "movi" type; m_fileLength is untouched
  // because these bytes overwrite the file in place.
  if (!m_sink->SeekTo(0) || !m_sink->Write(bytes.data(), CAviHeaderImage::kBytes - 4)) return FailWrite();
  return true;
}

bool CAviWriter::WriteBytes(const void* data, size_t size) {
  if (size == 0) return true;
  // m_fileLength counts only bytes the sink accepted; FitsInFile and the RIFF size both rely on
  // it.
  if (!m_sink->Write(data, size)) return FailWrite();
  m_fileLength += size;
  return true;
}

bool CAviWriter::Fail(std::string text) {
  // Only the first error's text is kept; later failures still return false.
  if (m_errorText.empty()) m_errorText = std::move(text);
  return false;
}

bool CAviWriter::FailWrite() {
  m_writeFailed = true;
  std::string text = kWriteFailedText;
  if (m_sink) {
    const std::string reason = m_sink->LastErrorText();
    // The sink's own reason, when it has one, goes on a second line.
    if (!reason.empty()) text += "\n" + reason;
  }
  return Fail(std::move(text));
}
