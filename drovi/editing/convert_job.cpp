/*
 * Converts one clip in two phases. Prepare, on the UI thread, checks the size, fixes the kept
 * frame and block section, the cut's start entry and the sound span, then opens the writer. Run
 * walks the clip's chunks in index order, fitting each kept frame and putting re-encoded sound
 * chunks ahead of frames in proportion. A lost chunk ends the job with its reason, and frames
 * missing at the end repeat the last one written.
 */
#include "drovi/editing/convert_job.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "drovi/editing/dib_picture.h"
#include "drovi/editing/encoded_sound_track.h"
#include "drovi/editing/frame_placement.h"
#include "drovi/editing/job_output.h"
#include "drovi/editing/source_clip.h"
#include "media/avi_examiner.h"
#include "media/avi_writer.h"
#include "media/recording_size.h"

namespace {

constexpr int kMaxSide = CAviInspector::kMaxFrameSide;

bool InRange(int value, int first, int last) { return value >= first && value <= last; }

}  // namespace

CConvertJob::CConvertJob(CSourceClip& clip, ConvertOptions options, CJobProgress::PublishCallback publish,
                         const AviCodecSet& codecs)
    : CEditingJob(options.outputPath, std::move(publish), codecs), m_clip(clip), m_options(std::move(options)) {}

CConvertJob::~CConvertJob() { StopThread(); }

bool CConvertJob::Prepare() {
  CSourceClip* const clips[] = {&m_clip};
  if (!CheckClips(clips)) return false;
  // Sides must lie in 2 to kMaxSide and pass the even-size check before any writer is opened.
  if (m_options.width < 2 || m_options.height < 2 || m_options.width > kMaxSide || m_options.height > kMaxSide ||
      !IsEvenRecordingSize(m_options.width, m_options.height)) {
    return Refuse(kBadSizeText);
  }
  const ClipReadStatistics statistics = m_clip.ReadStatistics();
  // What is kept: the frames and sound blocks the clip's statistics count,
  // or the part of them a cut's section covers.
  CutSection whole{0, statistics.soundBlocks - 1, 0, statistics.frames - 1};
  m_section = whole;
  if (m_options.cut) {
    const CutSection section =
        ComputeCutSection(m_options.startSeconds, m_options.endSeconds, statistics.framePeriodUs);
    // The cut is clamped to the clip's last block and frame, so a section past the end is left
    // empty and refused below.
    m_section = CutSection{section.firstBlock, std::min(section.lastBlock, whole.lastBlock), section.firstFrame,
                           std::min(section.lastFrame, whole.lastFrame)};
    if (m_section.firstFrame > m_section.lastFrame) return Refuse(kSectionOutsideText);
    m_startEntry = CutStartEntry(m_clip.IndexEntries(), m_section);
  }
  // Samples in the clip's sound, kChunkSamples for each counted block.
  const int64_t soundSamples = static_cast<int64_t>(statistics.soundBlocks) * CEncodedSoundTrack::kChunkSamples;
  m_sound = m_options.cut ? CutSoundSpan(m_section.firstFrame, m_section.lastFrame, statistics.streamRate, soundSamples)
                          : SoundSpan{0, soundSamples};
  if (!OpenWriter(m_options.width, m_options.height, statistics.framePeriodUs, statistics.streamRate)) return false;
  m_progress.SetTotal(statistics.chunksToRead);
  MarkPrepared();
  return true;
}

void CConvertJob::FitFrame(const DibPicture& frame) const {
  const ConstDibPicture decoded = ViewDibPicture(m_clip.DecodedFrame(), m_clip.Width(), m_clip.Height());
  if (m_options.resize) {
    ScaleFrame(frame, decoded);
  } else {
    PlaceFrame(frame, decoded);
  }
}

JobResult CConvertJob::Run(std::stop_token stop) {
  m_progress.SetMessage(FileMessage(m_clip));
  if (!m_clip.BeginRead()) return Finish(ClipReason(kClipUnreadableText, m_clip), stop);

  CSoundTimeline timeline;
  timeline.AddClip(m_clip.SoundSource(), m_sound.first, m_sound.samples);
  CEncodedSoundTrack sound(std::move(timeline));
  const int64_t soundChunks = sound.Chunks();
  const int64_t keptFrames = static_cast<int64_t>(m_section.lastFrame) - m_section.firstFrame + 1;
  int64_t chunksWritten = 0;
  int64_t framesWritten = 0;

  CJobOutput output(*m_writer);
  std::vector<uint8_t> bytes(DibPictureBytes(m_options.width, m_options.height), 0);
  const DibPicture frame = ViewDibPicture(std::span<uint8_t>(bytes), m_options.width, m_options.height);
  const uint32_t frameBytes = static_cast<uint32_t>(bytes.size());
  const std::span<const AviIndexEntry> entries = m_clip.IndexEntries();
  int frames = 0;
  int blocks = 0;
  size_t position = 0;
  if (m_options.cut) {
    // Seeking sets frames and blocks to their counts at the start entry, so frame numbers stay
    // those of the whole clip.
    if (!m_clip.SeekToEntry(m_startEntry, frames, blocks)) {
      m_clip.EndRead();
      return Finish(ClipReason(kClipUnreadableText, m_clip), stop);
    }
    position = static_cast<size_t>(m_startEntry);
    // Progress counts index entries, so the entries skipped count as done.
    m_progress.SetDone(m_startEntry);
  }
  const CutSection& kept = m_section;
  // The sound blocks due up to the frame about to be written go ahead of it.
  auto writeSoundUpTo = [&](int64_t frame) {
    // Chunk c goes ahead of output frame f when c x keptFrames <= f x soundChunks. E.g. 10 chunks
    // over 40 frames: chunk 0 goes before frame 0, chunk 1 before frame 4, and chunk 2 before
    // frame 8.
    while (chunksWritten < soundChunks && chunksWritten * keptFrames <= frame * soundChunks) {
      if (!sound.WriteNext(output)) return false;
      ++chunksWritten;
    }
    return true;
  };
  auto writeFrame = [&] {
    // Frames before the section are read for decoding but not written; true keeps the loop going.
    if (!InRange(frames, kept.firstFrame, kept.lastFrame)) return true;
    if (!writeSoundUpTo(framesWritten)) return false;
    if (m_progress.WantsFrame()) m_progress.PublishFrame(bytes, frame.width, frame.height);
    ++framesWritten;
    // frame.bits still holds the last fitted picture when this frame could not be read.
    return output.WriteVideoFrame(frame.bits, frameBytes);
  };
  bool written = true;
  std::string lost;
  while (written && !stop.stop_requested() && frames <= kept.lastFrame) {
    const int found = m_clip.ReadNextChunk();
    // position follows the clip's index, so entry describes the chunk just read.
    if (found == CAviInspector::kEndOfIndex || position >= entries.size()) break;
    const AviIndexEntry& entry = entries[position++];
    // A chunk the file lost ends the job; a damaged one is stood in for.
    if (found == CAviInspector::kChunkUnreadable && !(lost = m_clip.ChunkLoss(entry)).empty()) break;
    if (entry.chunkId == kAviVideoChunkId) {
      // A frame that cannot be read becomes the last output frame again.
      if (found == CAviInspector::kVideoChunk && InRange(frames, kept.firstFrame, kept.lastFrame)) FitFrame(frame);
      written = writeFrame();
      // Counts every video entry, written or not, so frames stays the clip's frame number.
      ++frames;
    }
    m_progress.Advance();
  }
  m_clip.EndRead();
  if (!lost.empty()) return Finish(std::move(lost), stop);
  // Reading stopped short of the section (the chunk quota ends inside the
  // last block): the last frame stands in for what is missing.
  for (; written && !stop.stop_requested() && frames <= kept.lastFrame; ++frames) written = writeFrame();
  // With frame = keptFrames the condition holds for every remaining chunk, so the rest of the
  // sound is written.
  if (written && !stop.stop_requested()) written = writeSoundUpTo(keptFrames);
  if (written) return Finish({}, stop);
  // The sound track's own failure reason comes before the generic write-failure text.
  return Finish(sound.Failure().empty() ? WriteFailure(kWriteFailedText) : sound.Failure(), stop);
}
