#include "drovi/editing/join_job.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "drovi/editing/dib_picture.h"
#include "drovi/editing/encoded_sound_track.h"
#include "drovi/editing/frame_placement.h"
#include "drovi/editing/job_output.h"
#include "drovi/editing/source_clip.h"
#include "drovi/editing/transition_names.h"
#include "drovi/editing/transition_writer.h"
#include "media/avi_examiner.h"
#include "media/avi_writer.h"

namespace {

// The position of the last video key entry among the first chunks entries:
// where a copied clip's decoding must start for its last picture.
size_t LastKeyEntry(std::span<const AviIndexEntry> index, int chunks) {
  const size_t end = std::min(index.size(), static_cast<size_t>(std::max(chunks, 0)));
  for (size_t position = end; position > 0; --position) {
    const AviIndexEntry& entry = index[position - 1];
    if (entry.chunkId == kAviVideoChunkId && entry.flags == kAviIndexKeyFrame) return position - 1;
  }
  return 0;
}

// The transition's frames and blocks go into the movie; each frame may be
// shown, and a cancel ends the transition between two frames.
class CTransitionJobSink : public ITransitionSink {
 public:
  CTransitionJobSink(CJobOutput& output, CEncodedSoundTrack& sound, CJobProgress& progress, const DibPicture& frame,
                     const std::stop_token& stop)
      : m_output(output), m_sound(sound), m_progress(progress), m_frame(frame), m_stop(stop) {}
  bool WriteVideoFrame(const uint8_t* frame, uint32_t size) override {
    if (m_stop.stop_requested()) return false;
    if (!m_output.WriteVideoFrame(frame, size)) return Failed();
    if (m_progress.WantsFrame())
      m_progress.PublishFrame(std::span<const uint8_t>(frame, size), m_frame.width, m_frame.height);
    return true;
  }
  // The transition's silence is already part of the encoded sound.
  bool WriteSilence() override { return m_sound.WriteNext(m_output) || Failed(); }
  bool SinkFailed() const { return m_failed; }

 private:
  bool Failed() {
    m_failed = true;
    return false;
  }
  CJobOutput& m_output;
  CEncodedSoundTrack& m_sound;
  CJobProgress& m_progress;
  const DibPicture& m_frame;
  const std::stop_token& m_stop;
  bool m_failed = false;
};

// Writes one clip's chunks into the joined movie: exactly the sound blocks
// and frames its read statistics count, frames copied or recoded as its mode
// says. Each sound block is the next chunk of the encoded sound, which holds
// the clip's sound (or the silence of a clip without) at that place.
class CClipWriter {
 public:
  CClipWriter(CSourceClip& clip, const JoinClipFacts& facts, const JoinPlan& plan, CJobOutput& output,
              CEncodedSoundTrack& sound, const DibPicture& frame, CJobProgress& progress)
      : m_clip(clip),
        m_statistics(facts.statistics),
        m_copy(ChooseClipMode(facts, plan) == EClipMode::kCopy),
        m_hasSound(facts.statistics.soundBlocks > 0),
        m_pacer(PacingFramesPerBlock(plan.rate), PacingFramesPerBlock(facts.statistics.streamRate)),
        m_silence(PacingFramesPerBlock(facts.statistics.streamRate)),
        m_output(output),
        m_sound(sound),
        m_frame(frame),
        m_frameBytes(static_cast<uint32_t>(frame.Bytes())),
        m_progress(progress) {
    // A copied clip is decoded only for the pictures shown and from its last
    // key frame on, which ends with the picture its transition starts from.
    m_tail = m_copy ? LastKeyEntry(clip.IndexEntries(), m_statistics.chunksToRead) : 0;
    clip.SetDecodeWhileReading(!m_copy);
  }

  // One chunk the clip returned (found) for the index entry at position.
  bool Chunk(int found, const AviIndexEntry& entry, size_t position) {
    if (entry.chunkId == kAviVideoChunkId) {
      // Frames past the count are left out, like sound blocks past theirs.
      if (m_frames >= m_statistics.frames) return true;
      ++m_frames;
      return SilenceAhead() && Video(found, entry, position);
    }
    if (entry.chunkId != kAviAudioChunkId || !m_hasSound || m_blocks >= m_statistics.soundBlocks) return true;
    ++m_blocks;
    return Sound();
  }

  // The reading stopped short of the counts (the chunk quota ends inside the
  // last block, or the index ends): frames and blocks stand in for the
  // missing ones, so the clips after this one stay in step.
  bool StandInForMissing() {
    static const AviIndexEntry kMissing{};
    for (; m_frames < m_statistics.frames; ++m_frames) {
      if (!SilenceAhead() || !Video(CAviInspector::kChunkUnreadable, kMissing, 0)) return false;
    }
    for (; m_hasSound && m_blocks < m_statistics.soundBlocks; ++m_blocks) {
      if (!Sound()) return false;
    }
    return true;
  }

 private:
  // A clip without sound: silent blocks keep pace with its frames.
  bool SilenceAhead() {
    if (m_hasSound) return true;
    for (int blocks = m_silence.BeforeFrame(); blocks > 0; --blocks) {
      m_pacer.OnSoundChunk();
      if (!m_sound.WriteNext(m_output)) return false;
    }
    return true;
  }

  bool Video(int found, const AviIndexEntry& entry, size_t position) {
    const bool read = found == CAviInspector::kVideoChunk;
    if (m_copy) {
      // A frame that cannot be copied: decoders keep the picture they hold.
      if (!read) return m_output.WritePlaceholderFrame();
      const bool key = entry.flags == kAviIndexKeyFrame;
      if (key) m_decoding = position >= m_tail;
      if ((m_decoding || (key && m_progress.WantsFrame())) && m_clip.DecodeVideoChunk()) PlaceDecoded();
      const std::span<const uint8_t> chunk = m_clip.VideoChunk();
      return m_output.CopyVideo(chunk.first(std::min<size_t>(entry.size, chunk.size())), entry.flags);
    }
    // A frame that cannot be read becomes the last output frame again.
    if (read) PlaceDecoded();
    for (int copies = m_pacer.OnVideoChunk(); copies > 0; --copies) {
      if (!m_output.WriteVideoFrame(m_frame.bits, m_frameBytes)) return false;
    }
    return true;
  }

  bool Sound() {
    m_pacer.OnSoundChunk();
    return m_sound.WriteNext(m_output);
  }

  void PlaceDecoded() {
    PlaceFrame(m_frame, ViewDibPicture(m_clip.DecodedFrame(), m_clip.Width(), m_clip.Height()));
    if (m_progress.WantsFrame())
      m_progress.PublishFrame(std::span<const uint8_t>(m_frame.bits, m_frameBytes), m_frame.width, m_frame.height);
  }

  CSourceClip& m_clip;
  const ClipReadStatistics m_statistics;
  const bool m_copy;
  const bool m_hasSound;
  CFramePacer m_pacer;
  CSilenceForFrames m_silence;
  CJobOutput& m_output;
  CEncodedSoundTrack& m_sound;
  const DibPicture& m_frame;
  const uint32_t m_frameBytes;
  CJobProgress& m_progress;
  size_t m_tail = 0;
  bool m_decoding = false;
  int m_frames = 0;
  int m_blocks = 0;
};

}  // namespace

CJoinJob::CJoinJob(std::vector<CSourceClip*> clips, std::string outputPath, CJobProgress::PublishCallback publish,
                   const AviCodecSet& codecs)
    : CEditingJob(std::move(outputPath), std::move(publish), codecs), m_clips(std::move(clips)) {}

CJoinJob::~CJoinJob() { StopThread(); }

bool CJoinJob::Prepare() {
  if (m_clips.empty()) return Refuse(kClipUnreadableText);
  if (!CheckClips(m_clips)) return false;
  m_facts.clear();
  for (const CSourceClip* clip : m_clips) m_facts.push_back({clip->Width(), clip->Height(), clip->ReadStatistics()});
  m_plan = PlanJoin(m_facts);
  if (!OpenWriter(m_plan.width, m_plan.height, m_plan.microSecPerFrame, m_plan.rate)) return false;
  m_progress.SetTotal(m_plan.totalChunks);
  MarkPrepared();
  return true;
}

TransitionRequest CJoinJob::TransitionAfter(size_t index) const {
  TransitionRequest request;
  request.id = m_transitions[index].first;
  if (request.id > kLastTransition) request.id = kTransitionNone;
  request.lengthSeconds = m_transitions[index].second;
  request.microSecPerFrame = m_plan.microSecPerFrame;
  request.width = m_plan.width;
  request.height = m_plan.height;
  return request;
}

void CJoinJob::PlanSound() {
  CSoundTimeline timeline;
  for (size_t i = 0; i < m_clips.size(); ++i) {
    const ClipReadStatistics& statistics = m_facts[i].statistics;
    if (statistics.soundBlocks > 0) {
      timeline.AddClip(m_clips[i]->SoundSource(), 0, statistics.soundBlocks * CEncodedSoundTrack::kChunkSamples);
    } else {
      const int blocks = SilentBlocksForFrames(PacingFramesPerBlock(statistics.streamRate), statistics.frames);
      timeline.AddSilence(blocks * CEncodedSoundTrack::kChunkSamples);
    }
    if (i + 1 == m_clips.size()) break;
    const TransitionRequest transition = TransitionAfter(i);
    if (transition.id != kTransitionNone)
      timeline.AddSilence(TransitionSilentBlocks(transition) * CEncodedSoundTrack::kChunkSamples);
  }
  m_sound = std::make_unique<CEncodedSoundTrack>(std::move(timeline));
}

JobResult CJoinJob::Run(std::stop_token stop) {
  m_transitions.clear();
  for (const CSourceClip* clip : m_clips) m_transitions.emplace_back(clip->TransitionId(), clip->TransitionLength());
  PlanSound();
  CJobOutput output(*m_writer);
  std::vector<uint8_t> bytes(DibPictureBytes(m_plan.width, m_plan.height), 0);
  m_previous.assign(bytes.size(), 0);
  const DibPicture frame = ViewDibPicture(std::span<uint8_t>(bytes), m_plan.width, m_plan.height);
  std::string failure;
  for (size_t i = 0; i < m_clips.size() && failure.empty() && !stop.stop_requested(); ++i) {
    failure = JoinClip(i, output, frame, stop);
    if (failure.empty() && !stop.stop_requested() && i + 1 < m_clips.size())
      failure = JoinTransition(i, output, frame, stop);
  }
  m_sound.reset();
  return Finish(std::move(failure), stop);
}

std::string CJoinJob::SoundOrWriteFailure() const {
  return m_sound && !m_sound->Failure().empty() ? m_sound->Failure() : WriteFailure(kWriteFailedText);
}

std::string CJoinJob::JoinClip(size_t index, CJobOutput& output, const DibPicture& frame, const std::stop_token& stop) {
  CSourceClip& clip = *m_clips[index];
  m_progress.SetMessage(FileMessage(clip));
  if (!clip.BeginRead()) return ClipReason(kClipUnreadableText, clip);
  CClipWriter writer(clip, m_facts[index], m_plan, output, *m_sound, frame, m_progress);
  const std::span<const AviIndexEntry> entries = clip.IndexEntries();
  bool written = true;
  std::string lost;
  for (size_t position = 0; written && !stop.stop_requested(); ++position) {
    const int found = clip.ReadNextChunk();
    if (found == CAviInspector::kEndOfIndex || position >= entries.size()) break;
    // A chunk the file lost ends the job; a damaged one is stood in for.
    if (found == CAviInspector::kChunkUnreadable && !(lost = clip.ChunkLoss(entries[position])).empty()) break;
    written = writer.Chunk(found, entries[position], position);
    m_progress.Advance();
  }
  clip.EndRead();
  if (!lost.empty()) return lost;
  if (written && !stop.stop_requested()) written = writer.StandInForMissing();
  return written ? std::string() : SoundOrWriteFailure();
}

std::string CJoinJob::JoinTransition(size_t index, CJobOutput& output, const DibPicture& frame,
                                     const std::stop_token& stop) {
  const CSourceClip& next = *m_clips[index + 1];
  // P: the last output frame; N: the next clip's first frame in its place.
  std::copy(frame.bits, frame.bits + frame.Bytes(), m_previous.begin());
  PlaceFrame(frame, ViewDibPicture(next.FirstFrame(), next.Width(), next.Height()));
  TransitionRequest request = TransitionAfter(index);
  if (request.id == kTransitionNone) return {};
  m_progress.SetMessage(kTransitionMessage);
  request.previous = m_previous;
  request.next = std::span<const uint8_t>(frame.bits, frame.Bytes());
  CTransitionJobSink sink(output, *m_sound, m_progress, frame, stop);
  if (!WriteTransition(request, sink) && sink.SinkFailed()) return SoundOrWriteFailure();
  return {};
}
