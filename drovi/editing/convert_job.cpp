#include "drovi/editing/convert_job.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "drovi/editing/dib_picture.h"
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
    m_section = CutSection{section.firstBlock, std::min(section.lastBlock, whole.lastBlock), section.firstFrame,
                           std::min(section.lastFrame, whole.lastFrame)};
    if (m_section.firstFrame > m_section.lastFrame) return Refuse(kSectionOutsideText);
    m_startEntry = CutStartEntry(m_clip.IndexEntries(), m_section);
  }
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

  CJobOutput output(*m_writer);
  std::vector<uint8_t> bytes(DibPictureBytes(m_options.width, m_options.height), 0);
  const DibPicture frame = ViewDibPicture(std::span<uint8_t>(bytes), m_options.width, m_options.height);
  const uint32_t frameBytes = static_cast<uint32_t>(bytes.size());
  const std::span<const AviIndexEntry> entries = m_clip.IndexEntries();
  int frames = 0;
  int blocks = 0;
  size_t position = 0;
  if (m_options.cut) {
    if (!m_clip.SeekToEntry(m_startEntry, frames, blocks)) {
      m_clip.EndRead();
      return Finish(ClipReason(kClipUnreadableText, m_clip), stop);
    }
    position = static_cast<size_t>(m_startEntry);
    m_progress.SetDone(m_startEntry);
  }
  const CutSection& kept = m_section;
  auto writeFrame = [&] {
    if (!InRange(frames, kept.firstFrame, kept.lastFrame)) return true;
    if (m_progress.WantsFrame()) m_progress.PublishFrame(bytes, frame.width, frame.height);
    return output.WriteVideoFrame(frame.bits, frameBytes);
  };
  bool written = true;
  while (written && !stop.stop_requested() && (frames <= kept.lastFrame || blocks <= kept.lastBlock)) {
    const int found = m_clip.ReadNextChunk();
    if (found == CAviInspector::kEndOfIndex || position >= entries.size()) break;
    const AviIndexEntry& entry = entries[position++];
    if (entry.chunkId == kAviVideoChunkId) {
      // A frame that cannot be read becomes the last output frame again.
      if (found == CAviInspector::kVideoChunk && InRange(frames, kept.firstFrame, kept.lastFrame)) FitFrame(frame);
      written = writeFrame();
      ++frames;
    } else if (entry.chunkId == kAviAudioChunkId) {
      if (InRange(blocks, kept.firstBlock, kept.lastBlock)) {
        const std::span<const uint8_t> chunk = m_clip.AudioChunk();
        written = found == CAviInspector::kAudioChunk
                      ? output.CopySound(chunk.first(std::min<size_t>(entry.size, chunk.size())))
                      : output.WriteSilence();
      }
      ++blocks;
    }
    m_progress.Advance();
  }
  m_clip.EndRead();
  // Reading stopped short of the section (the chunk quota ends inside the
  // last block): the last frame and silence stand in for what is missing.
  for (; written && !stop.stop_requested() && frames <= kept.lastFrame; ++frames) written = writeFrame();
  for (; written && !stop.stop_requested() && blocks <= kept.lastBlock; ++blocks) {
    if (blocks >= kept.firstBlock) written = output.WriteSilence();
  }
  return Finish(written ? std::string() : WriteFailure(kWriteFailedText), stop);
}
