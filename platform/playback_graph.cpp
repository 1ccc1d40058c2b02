/*
 * Plays one opened file: a read thread decodes units from CMediaFileReader into a bounded video
 * queue and audio queue, and one delivery thread per connected stream pops them and hands them to
 * a sink, a frame surface, a sample grabber or the sound output. When m_paced is set, delivery
 * waits on CPlaybackClock until each unit's start time. Connections need Open first and must come
 * before the workers start. Stop and Seek tear the threads down and reposition reader and clock,
 * and Seek restarts them. End of stream is reported once every delivering thread has drained its
 * queue.
 */
#include "platform/playback_graph.h"

#include <algorithm>
#include <vector>

namespace {
// Sound is handed to the output this much before it is due and the output
// starts with as much silence, so the device never runs dry.
constexpr std::int64_t kAudioLeadMs = 60;
constexpr size_t kVideoQueueFrames = 8;
constexpr size_t kAudioQueueUnits = 256;
}  // namespace

CPlaybackGraph::CPlaybackGraph() = default;

CPlaybackGraph::~CPlaybackGraph() {
  StopWorkers();
  m_output.Close();
}

bool CPlaybackGraph::Open(const std::string& path) {
  std::lock_guard lock(m_control);
  // A second Open is refused while a file is held.
  if (m_open) {
    m_error = "the graph already holds a file";
    return false;
  }
  if (!m_reader.Open(path, &m_error)) return false;
  m_open = true;
  m_duration = m_reader.Duration();
  // Nothing is decoded until a sink, surface or output is connected, which turns the matching
  // reader output back on.
  m_reader.SetVideoOutput(VideoOutput::None);
  m_reader.SetAudioEnabled(false);
  m_clock.SetPosition(0);
  return true;
}

bool CPlaybackGraph::HasVideo() const { return m_open && m_reader.HasVideo(); }
bool CPlaybackGraph::HasAudio() const { return m_open && m_reader.HasAudio(); }

MediaType CPlaybackGraph::VideoType() const {
  MediaType type;
  if (!HasVideo()) return type;
  type.major = MajorType::Video;
  type.subtype = SubType::RGB24;
  type.formatType = FormatType::VideoInfo;
  type.hasFormat = true;
  type.video.bitRate = m_reader.VideoBitRate();
  type.video.avgTimePerFrame = m_reader.AvgTimePerFrame();
  type.video.header = Rgb24Format(m_reader.Width(), m_reader.Height());
  return type;
}

MediaType CPlaybackGraph::AudioType() const {
  MediaType type;
  if (!HasAudio()) return type;
  type.major = MajorType::Audio;
  type.subtype = SubType::PCM;
  type.formatType = FormatType::WaveFormatEx;
  type.hasFormat = true;
  type.wave = m_reader.AudioFormat();
  return type;
}

HRESULT CPlaybackGraph::ConnectVideoSink(IMediaSink* sink) {
  std::lock_guard lock(m_control);
  // Connecting after the workers started is refused because the delivery threads read the route
  // fields without the lock.
  if (!HasVideo() || sink == nullptr || m_started) return E_FAIL;
  const HRESULT answer = sink->CheckMediaType(VideoType());
  if (answer != S_OK) return answer;
  m_videoSink = sink;
  m_videoRoute = VideoRoute::Sink;
  m_reader.SetVideoOutput(VideoOutput::Dib);
  return S_OK;
}

bool CPlaybackGraph::ConnectVideoSurface(std::function<void()> onFrame) {
  std::lock_guard lock(m_control);
  if (!HasVideo() || m_started) return false;
  m_onFrame = std::move(onFrame);
  m_videoSink = nullptr;
  m_videoRoute = VideoRoute::Surface;
  m_reader.SetVideoOutput(VideoOutput::Image);
  return true;
}

QImage CPlaybackGraph::LatestFrame() const {
  std::lock_guard lock(m_frameMutex);
  return m_latestFrame;
}

HRESULT CPlaybackGraph::ConnectAudioSink(IMediaSink* sink) {
  std::lock_guard lock(m_control);
  if (!HasAudio() || sink == nullptr || m_started) return E_FAIL;
  const HRESULT answer = sink->CheckMediaType(AudioType());
  if (answer != S_OK) return answer;
  // The sound output is closed because the sink takes the samples instead of the device.
  m_output.Close();
  m_audioSink = sink;
  m_grabber = nullptr;
  m_audioRoute = AudioRoute::Sink;
  m_reader.SetAudioEnabled(true);
  return S_OK;
}

bool CPlaybackGraph::ConnectAudioGrabber(ISampleGrabberCallback* grabber) {
  std::lock_guard lock(m_control);
  if (grabber == nullptr || !ConnectAudioOutput()) return false;
  m_grabber = grabber;
  m_audioRoute = AudioRoute::GrabAndPlay;
  return true;
}

bool CPlaybackGraph::ConnectAudioOutput() {
  std::lock_guard lock(m_control);
  if (!HasAudio() || m_started) return false;
  const WaveFormat wave = m_reader.AudioFormat();
  // An output that is already open is reused; a new one takes the rate and channel count of the
  // delivered PCM.
  if (!m_output.IsOpen() && !m_output.Open(static_cast<int>(wave.samplesPerSec), wave.channels)) {
    m_error = m_output.LastError();
    return false;
  }
  m_audioSink = nullptr;
  m_grabber = nullptr;
  m_audioRoute = AudioRoute::Play;
  m_reader.SetAudioEnabled(true);
  return true;
}

void CPlaybackGraph::SetVolume(int hundredthsOfDb) { m_output.SetVolume(hundredthsOfDb); }

std::int64_t CPlaybackGraph::Position() const {
  const std::int64_t position = m_clock.Position();
  // Keeps the reported position between 0 and the duration; with an unknown duration (0) only the
  // lower bound applies.
  return std::clamp<std::int64_t>(position, 0, m_duration > 0 ? m_duration : position);
}

void CPlaybackGraph::Run() {
  std::lock_guard lock(m_control);
  if (!m_open) return;
  if (!m_started) StartWorkers();
  m_clock.Run();
  // Unpaced, the output stays paused, because AudioLoop queues nothing to it then.
  m_output.SetPaused(!m_paced);
}

void CPlaybackGraph::Pause() {
  std::lock_guard lock(m_control);
  if (!m_open) return;
  m_clock.Pause();
  m_output.SetPaused(true);
  // Like a paused renderer, the graph shows the frame at the position.
  if (!m_started) StartWorkers();
}

void CPlaybackGraph::Stop() {
  std::lock_guard lock(m_control);
  if (!m_open) return;
  StopWorkers();
  m_output.SetPaused(true);
  // Queued sound is dropped so nothing from the old position plays after the rewind.
  m_output.Clear();
  m_reader.Seek(0);
  m_clock.SetPosition(0);
  m_endOfStream = false;
}

bool CPlaybackGraph::Seek(std::int64_t position) {
  std::lock_guard lock(m_control);
  if (!m_open || position < 0 || (m_duration > 0 && position > m_duration)) return false;
  const bool wasStarted = m_started;
  // The running state is read before SetPosition pauses the clock, so it can be restored after the
  // move.
  const bool wasRunning = m_clock.IsRunning();
  // Workers stop before the reader moves, since ReadLoop calls the reader without the lock.
  StopWorkers();
  m_output.Clear();
  m_reader.Seek(position);
  m_clock.SetPosition(position);
  m_endOfStream = false;
  if (wasStarted) StartWorkers();
  if (wasRunning) m_clock.Run();
  return true;
}

void CPlaybackGraph::StartWorkers() {
  m_videoQueue = std::make_unique<CLockedQueue<DecodedUnit>>(kVideoQueueFrames);
  m_audioQueue = std::make_unique<CLockedQueue<DecodedUnit>>(kAudioQueueUnits);
  const bool video = m_videoRoute != VideoRoute::None;
  const bool audio = m_audioRoute != AudioRoute::None;
  m_endOfStream = false;
  // Each delivering thread calls StreamFinished once when its queue ends, and this count finds the
  // last one; with nothing connected the end is reported at once.
  m_streamsLeft = (video ? 1 : 0) + (audio ? 1 : 0);
  if (audio && m_audioRoute != AudioRoute::Sink && m_paced) m_output.QueueSilence(kAudioLeadMs);
  m_started = true;
  if (video) m_videoThread = std::jthread([this](std::stop_token stop) { VideoLoop(stop); });
  if (audio) m_audioThread = std::jthread([this](std::stop_token stop) { AudioLoop(stop); });
  m_readThread = std::jthread([this](std::stop_token stop) { ReadLoop(stop); });
  if (!video && !audio) StreamFinished();
}

void CPlaybackGraph::StopWorkers() {
  if (!m_started) return;
  // Closing the queues, besides the stop request, wakes threads blocked in Push or Pop before they
  // are joined.
  for (std::jthread* thread : {&m_readThread, &m_videoThread, &m_audioThread}) thread->request_stop();
  m_videoQueue->Close();
  m_audioQueue->Close();
  for (std::jthread* thread : {&m_readThread, &m_videoThread, &m_audioThread})
    if (thread->joinable()) thread->join();
  m_started = false;
}

void CPlaybackGraph::ReadLoop(std::stop_token stop) {
  std::vector<DecodedUnit> units;
  while (!stop.stop_requested()) {
    units.clear();
    if (!m_reader.ReadUnits(units, stop)) break;
    for (DecodedUnit& unit : units) {
      auto& queue = unit.kind == DecodedUnit::Kind::Video ? *m_videoQueue : *m_audioQueue;
      if (!queue.Push(std::move(unit), stop)) break;
    }
  }
  // The delivery threads drain what is queued, then see the end.
  m_videoQueue->Close();
  m_audioQueue->Close();
}

void CPlaybackGraph::VideoLoop(std::stop_token stop) {
  while (auto unit = m_videoQueue->Pop(stop)) {
    // Without pacing, frames go out as fast as they are decoded.
    if (m_paced && !m_clock.WaitUntil(unit->start, stop)) return;
    // A stop can arrive after WaitUntil returned true, so it is checked again before rendering.
    if (stop.stop_requested()) return;
    if (m_videoRoute == VideoRoute::Sink) {
      MediaSample sample{unit->bytes.data(), unit->bytes.size(), unit->start, unit->end};
      m_videoSink->DoRenderSample(sample);
    } else {
      {
        std::lock_guard lock(m_frameMutex);
        // The image is moved out under the frame mutex, since LatestFrame copies it from other
        // threads.
        m_latestFrame = std::move(unit->image);
      }
      if (m_onFrame) m_onFrame();
    }
  }
  // A stopped thread reports no end, so Stop and Seek never trigger the end callback.
  if (!stop.stop_requested()) StreamFinished();
}

void CPlaybackGraph::AudioLoop(std::stop_token stop) {
  const bool play = m_audioRoute != AudioRoute::Sink;
  // Example: 60 ms is 600000 units, so a unit starting at 1 s is released at 0.94 s.
  const std::int64_t lead = play ? kAudioLeadMs * kUnitsPerMs : 0;
  while (auto unit = m_audioQueue->Pop(stop)) {
    if (m_paced && !m_clock.WaitUntil(unit->start - lead, stop)) return;
    if (stop.stop_requested()) return;
    if (m_audioRoute == AudioRoute::Sink) {
      MediaSample sample{unit->bytes.data(), unit->bytes.size(), unit->start, unit->end};
      m_audioSink->DoRenderSample(sample);
    } else if (m_audioRoute == AudioRoute::GrabAndPlay) {
      // The grabber gets the start in seconds, e.g. 25000000 units gives 2.5.
      m_grabber->BufferCB(static_cast<double>(unit->start) / kUnitsPerSecond, unit->bytes.data(), unit->bytes.size());
    }
    // The Sink route never reaches the device, while grabbed sound is also played.
    if (play && m_paced) m_output.Queue(unit->bytes.data(), unit->bytes.size());
  }
  if (!stop.stop_requested()) StreamFinished();
}

void CPlaybackGraph::StreamFinished() {
  // Only the thread that brings the count to zero goes on to report the end.
  if (--m_streamsLeft > 0) return;
  // The callback first: whoever sees the end has seen all it delivered.
  if (m_onEndOfStream) m_onEndOfStream();
  m_endOfStream = true;
}
