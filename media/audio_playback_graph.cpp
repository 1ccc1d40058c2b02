/*
 * Opens a file in a playback graph and sizes its 250 ms block count from the duration. It then
 * routes the sound either to the internal sink, for composer music with no output, or to the
 * grabber callback for the lecture modes. Finally it gives the callback its format, target, mode
 * and count. Run, Pause and volume pass to the graph when it exists.
 */
#include "media/audio_playback_graph.h"

#include "media/volume_level.h"

CAudioPlaybackGraph::CAudioPlaybackGraph() : m_graph(std::make_unique<CPlaybackGraph>()) {}

CAudioPlaybackGraph::~CAudioPlaybackGraph() { m_graph.reset(); }

int CAudioPlaybackGraph::Open(const std::string& path) {
  if (!m_graph || !m_graph->Open(path)) return 0;
  m_duration = m_graph->Duration();
  // Integer division of the duration in ms by 250: for example, 10 s is 10000 ms, which gives 40
  // blocks.
  m_blockCount = static_cast<int>(m_duration / kUnitsPerMs / 250);
  return BuildGrabberGraph();
}

HRESULT CAudioPlaybackGraph::CGrabberSink::CheckMediaType(const MediaType& type) {
  return type.major == MajorType::Audio && type.subtype == SubType::PCM ? S_OK : E_FAIL;
}

HRESULT CAudioPlaybackGraph::CGrabberSink::DoRenderSample(const MediaSample& sample) {
  // Start time in units divided by kUnitsPerSecond gives seconds, which BufferCB turns into whole
  // ms.
  m_grabber.BufferCB(static_cast<double>(sample.start) / kUnitsPerSecond, sample.data, sample.length);
  return S_OK;
}

int CAudioPlaybackGraph::BuildGrabberGraph() {
  if (!m_graph || !m_graph->HasAudio()) return 0;
  // Composer music is only mixed: no output. Lecture music is heard too.
  const bool connected = m_grabberMode == CAudioGrabberCallback::kComposerMusic
                             ? m_graph->ConnectAudioSink(&m_sink) == S_OK
                             : m_graph->ConnectAudioGrabber(&m_callback);
  if (!connected) return 0;
  m_grabbedFormat = m_graph->AudioType().wave;
  m_callback.SetLectureEngine(m_lectureEngine);
  m_callback.SetMode(m_grabberMode);
  m_callback.SetFormat(m_grabbedFormat);
  // Here 1e-7 turns 100 ns units into seconds and × 4 counts quarter seconds in floating point; 10
  // s again gives 40.
  m_callback.SetBlockCount(static_cast<int>(static_cast<double>(m_duration) * 1e-7 * 4));
  return 1;
}

void CAudioPlaybackGraph::Run() {
  if (m_graph) m_graph->Run();
}

void CAudioPlaybackGraph::Pause() {
  if (m_graph) m_graph->Pause();
}

void CAudioPlaybackGraph::SetVolumeLevel(int level) {
  if (m_graph) m_graph->SetVolume(VolumeForLevel(level));
}

void CAudioPlaybackGraph::AttachComposer(IMovieComposerInput* composer) {
  m_composer = composer;
  m_callback.SetMode(CAudioGrabberCallback::kComposerMusic);
  m_callback.SetComposer(composer);
}
