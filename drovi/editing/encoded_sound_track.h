#pragma once
// The output sound of a join or a conversion, encoded ahead of the writing:
// the job asks for its sound chunks in order, one 250 ms block each, and
// they are cut from runs of the sound line encoded on worker threads a few
// runs ahead. There is one chunk per block of the line (the last one may be
// shorter than a block), and the stream ends on the whole AC-3 frame that
// holds the line's last sample: the last chunk also carries the rest of
// that frame, so every sample is in the stream and every frame is whole.
//
// Used by one job thread; the workers only read the line, which does not
// change once the track is made. Destroying the track waits for the runs
// under way.
#include <cstdint>
#include <deque>
#include <future>
#include <string>
#include <vector>

#include "drovi/editing/sound_timeline.h"

class CJobOutput;

class CEncodedSoundTrack {
 public:
  static constexpr int64_t kChunkSamples = 12000;

  explicit CEncodedSoundTrack(CSoundTimeline timeline, int runsAhead = DefaultRunsAhead());
  ~CEncodedSoundTrack();
  CEncodedSoundTrack(const CEncodedSoundTrack&) = delete;
  CEncodedSoundTrack& operator=(const CEncodedSoundTrack&) = delete;

  // The chunks the track gives in all.
  int64_t Chunks() const;
  // The next chunk; false when a run failed (Failure holds the reason) or
  // every chunk was given.
  bool NextChunk(std::vector<uint8_t>& chunk);
  const std::string& Failure() const { return m_failure; }
  // Writes the next chunk into the output as an AC-3 sound chunk; false
  // when there is none (Failure) or the write failed.
  bool WriteNext(CJobOutput& output);

  // Runs encoded at once: the cores there are, at most 8.
  static int DefaultRunsAhead();

 private:
  void StartRuns();

  const CSoundTimeline m_timeline;
  const int m_runsAhead;
  const int64_t m_chunks;
  const int64_t m_bytes;  // the stream's length: whole frames only
  int64_t m_given = 0;
  int64_t m_nextRun = 0;
  std::deque<std::future<EncodedSoundRun>> m_running;
  EncodedSoundRun m_current;
  int64_t m_currentRun = -1;
  std::string m_failure;
  std::vector<uint8_t> m_chunk;
};
