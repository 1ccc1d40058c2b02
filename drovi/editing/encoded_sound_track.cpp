/*
 * Gives out the encoded sound in chunk order while up to m_runsAhead runs are encoded on async
 * threads. The constructor sizes the stream and starts the first runs. When NextChunk's position
 * enters a new run, it takes that run's result from the front of the queue and refills the queue.
 * The first failure is kept and ends every later call.
 */
#include "drovi/editing/encoded_sound_track.h"

#include <algorithm>
#include <thread>

#include "drovi/editing/job_output.h"
#include "platform/ac3_format.h"

int CEncodedSoundTrack::DefaultRunsAhead() {
  // hardware_concurrency may report 0; the clamp makes that 1.
  return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
}

CEncodedSoundTrack::CEncodedSoundTrack(CSoundTimeline timeline, int runsAhead)
    : m_timeline(std::move(timeline)),
      m_runsAhead(std::max(runsAhead, 1)),
      m_chunks((m_timeline.Samples() + kChunkSamples - 1) / kChunkSamples),
      m_bytes((m_timeline.Samples() + kAc3FrameBytes - 1) / kAc3FrameBytes * kAc3FrameBytes) {
  StartRuns();
}

CEncodedSoundTrack::~CEncodedSoundTrack() {
  // No run may still read m_timeline once the track is gone.
  for (std::future<EncodedSoundRun>& run : m_running) run.wait();
}

int64_t CEncodedSoundTrack::Chunks() const { return m_chunks; }

void CEncodedSoundTrack::StartRuns() {
  const int64_t runs = (m_bytes + kSoundRunSamples - 1) / kSoundRunSamples;
  while (m_nextRun < runs && static_cast<int>(m_running.size()) < m_runsAhead) {
    // Runs start in order and queue at the back, so the front future is always the next run
    // NextChunk needs.
    m_running.push_back(std::async(std::launch::async, EncodeSoundRun, std::cref(m_timeline), m_nextRun++));
  }
}

bool CEncodedSoundTrack::NextChunk(std::vector<uint8_t>& chunk) {
  if (!m_failure.empty() || m_given >= m_bytes) return false;
  const int64_t run = m_given / kSoundRunSamples;
  // m_currentRun starts at -1, so the first call fetches run 0; get blocks until that run is
  // encoded.
  if (run != m_currentRun) {
    m_current = m_running.front().get();
    m_running.pop_front();
    m_currentRun = run;
    // The slot just freed starts the next run before this chunk is cut.
    StartRuns();
    if (!m_current.failure.empty()) {
      m_failure = m_current.failure;
      return false;
    }
  }
  const int64_t offset = m_given - run * kSoundRunSamples;
  // The last chunk runs to the stream's end: it holds the rest of the line
  // and of its final frame.
  const bool last = m_given + kChunkSamples >= m_timeline.Samples();
  const int64_t size = last ? m_bytes - m_given : kChunkSamples;
  // A run shorter than the chunk needs ends the track as failed.
  if (offset + size > static_cast<int64_t>(m_current.bytes.size())) {
    m_failure = "AC3 소리를 만들 수 없습니다.";
    return false;
  }
  chunk.assign(m_current.bytes.begin() + offset, m_current.bytes.begin() + offset + size);
  m_given += size;
  return true;
}

bool CEncodedSoundTrack::WriteNext(CJobOutput& output) { return NextChunk(m_chunk) && output.CopySound(m_chunk); }
