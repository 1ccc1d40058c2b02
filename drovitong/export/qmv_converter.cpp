/*
 * The conversion checks the source against the output, opens the movie's index and splits its
 * entries into video and sound, each in index order. It then writes the header, every sound record
 * followed by its planned frames, and the trailing frames. Finally it patches the file's total
 * length into the first four bytes and commits. Any result other than kDone returns at once and
 * leaves the temporary output uncommitted. progress.soundWritten counts sound records finished
 * together with their frames.
 */
#include "drovitong/export/qmv_converter.h"

#include <limits>
#include <vector>

#include "drovitong/export/output_is_source.h"
#include "drovitong/export/qmv_interleave.h"
#include "drovitong/export/temp_output_file.h"
#include "drovitong/timeline/own_movie_index.h"
#include "media/avi_byte_source.h"
#include "media/little_endian.h"
#include "media/qmv_format.h"
#include "platform/paths.h"

const char* QmvConversionMessage(EQmvConversion result) {
  switch (result) {
    case EQmvConversion::kNotOwnMovie:
      return "Orvanta로 제작된 AVI 파일이 아닙니다.";
    case EQmvConversion::kReadFailed:
      return "원본 AVI 파일을 읽을 수 없습니다.";
    case EQmvConversion::kWriteFailed:
      return "파일을 기록 할수가 없습니다.";
    case EQmvConversion::kSameFile:
      return kOutputIsSourceText;
    case EQmvConversion::kDone:
    case EQmvConversion::kCancelled:
      break;
  }
  // kDone and kCancelled fall through to the empty string.
  return "";
}

namespace {

// Copies the movie's chunks as records in the planned order.
class CQmvRecordCopier {
 public:
  CQmvRecordCopier(IAviByteSource& source, const COwnMovieIndex& index, CTempOutputFile& output,
                   const std::atomic<bool>& cancel)
      : m_source(source), m_index(index), m_output(output), m_cancel(cancel) {}

  // Cancel is checked before each read. The buffer is reused across chunks and so grows to the
  // largest one. The size limit passed to ReadChunk is the largest uint32, so no chunk is refused
  // for its size.
  EQmvConversion Copy(const AviIndexEntry& entry, bool video) {
    if (m_cancel.load()) return EQmvConversion::kCancelled;
    if (!m_index.ReadChunk(m_source, entry, m_buffer, std::numeric_limits<std::uint32_t>::max())) {
      return EQmvConversion::kReadFailed;
    }
    // A video head carries the entry's flags and size; a sound head carries only the size.
    const QmvRecordHead head = video ? EncodeQmvVideoHead(entry.flags, entry.size) : EncodeQmvSoundHead(entry.size);
    if (!m_output.Write(head.bytes.data(), head.size) || !m_output.Write(m_buffer.data(), entry.size)) {
      return EQmvConversion::kWriteFailed;
    }
    return EQmvConversion::kDone;
  }

 private:
  IAviByteSource& m_source;
  const COwnMovieIndex& m_index;
  CTempOutputFile& m_output;
  const std::atomic<bool>& m_cancel;
  std::vector<std::uint8_t> m_buffer;
};

}  // namespace

EQmvConversion ConvertToQmv(const std::string& sourcePath, const std::string& outputPath,
                            const std::atomic<bool>& cancel, QmvConversionProgress& progress) {
  // The same-file test comes before Open, so nothing is read in that case.
  if (paths::IsSameFile(sourcePath, outputPath)) return EQmvConversion::kSameFile;
  auto source = CAviFileSource::Open(sourcePath);
  COwnMovieIndex index;
  // Both a source that will not open and an index that will not open give kNotOwnMovie.
  if (source == nullptr || !index.Open(*source)) return EQmvConversion::kNotOwnMovie;

  std::vector<AviIndexEntry> video;
  std::vector<AviIndexEntry> sound;
  // Every entry that is not a video chunk goes to sound.
  for (const AviIndexEntry& entry : index.Entries()) (entry.chunkId == kAviVideoChunkId ? video : sound).push_back(entry);

  QmvHeader header;
  header.microSecPerFrame = index.MicroSecPerFrame();
  header.width = static_cast<std::uint32_t>(index.Width());
  header.height = static_cast<std::uint32_t>(index.Height());
  header.indexEntries = static_cast<std::uint32_t>(index.Entries().size());
  header.videoFrames = static_cast<std::uint32_t>(video.size());
  header.soundChunks = static_cast<std::uint32_t>(sound.size());
  progress.soundChunks = header.soundChunks;
  progress.soundWritten = 0;

  CTempOutputFile output;
  const auto headerBytes = EncodeQmvHeader(header);
  if (!output.Create(outputPath) || !output.Write(headerBytes.data(), headerBytes.size())) {
    return EQmvConversion::kWriteFailed;
  }
  CQmvRecordCopier copier(*source, index, output, cancel);
  const QmvInterleave plan = PlanQmvInterleave(header.videoFrames, header.soundChunks);
  std::size_t nextFrame = 0;
  // nextFrame is shared by all calls, so each frame is copied once, in order. The plan's counts
  // add up to exactly video.size(), which keeps the index in range.
  const auto copyFrames = [&](std::uint32_t count) {
    for (std::uint32_t i = 0; i < count; ++i) {
      const EQmvConversion result = copier.Copy(video[nextFrame++], true);
      if (result != EQmvConversion::kDone) return result;
    }
    return EQmvConversion::kDone;
  };
  for (std::size_t i = 0; i < sound.size(); ++i) {
    EQmvConversion result = copier.Copy(sound[i], false);
    if (result == EQmvConversion::kDone) result = copyFrames(plan.framesAfterSound[i]);
    if (result != EQmvConversion::kDone) return result;
    // Progress advances only after a sound record and the frames planned after it.
    progress.soundWritten = static_cast<std::uint32_t>(i + 1);
  }
  if (const EQmvConversion result = copyFrames(plan.trailingFrames); result != EQmvConversion::kDone) return result;

  // The length field is 32 bits, so an output past 4 GiB fails.
  if (output.Length() > std::numeric_limits<std::uint32_t>::max()) return EQmvConversion::kWriteFailed;
  std::uint8_t length[4];
  PutLe32(length, static_cast<std::uint32_t>(output.Length()));
  // Commit comes only after the length is patched. Every earlier return leaves the file
  // uncommitted.
  if (!output.WriteAt(0, length, sizeof length) || !output.Commit()) return EQmvConversion::kWriteFailed;
  return EQmvConversion::kDone;
}
