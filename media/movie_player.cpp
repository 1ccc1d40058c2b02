/*
 * Wraps one playback graph and decides where its picture and sound go. Open and OpenForLecture
 * both start with OpenGraph, which records the duration and routes the graph's end of stream to
 * EndOfStream. They then put in the video sink and either leave the sound playing or add the
 * grabber. The composer and lecture page are stored, so sinks made later pick them up too. Run and
 * Pause switch the grabber's drop flag together with the graph.
 */
#include "media/movie_player.h"

#include <algorithm>

#include "media/volume_level.h"
#include "platform/message_box.h"

CMoviePlayer::CMoviePlayer() : m_graph(std::make_unique<CPlaybackGraph>()) {}

CMoviePlayer::~CMoviePlayer() {
  // Pausing first sets the grabber to drop; releasing the graph here stops its delivery while the
  // sinks and the callback still exist.
  if (m_playing) Pause();
  m_graph.reset();
}

bool CMoviePlayer::OpenGraph(const std::string& path) {
  m_fileName = path;
  if (!m_graph || !m_graph->Open(path)) return false;
  m_duration = m_graph->Duration();
  m_durationMs = m_duration / kUnitsPerMs;
  m_graph->SetEndOfStreamCallback([this] { EndOfStream(); });
  return true;
}

void CMoviePlayer::EndOfStream() {
  // The sinks are set before the graph runs and outlive its threads.
  if (m_soundSink) m_soundSink->EndOfStream();
  // The end goes to one composer only: the video sink's, else the sound sink's.
  IMovieComposerInput* composer = m_videoSink ? m_videoSink->Composer() : nullptr;
  if (composer == nullptr && m_soundSink) composer = m_soundSink->Composer();
  if (composer != nullptr) composer->OnEndOfStream();
}

int CMoviePlayer::Open(const std::string& path) {
  if (!OpenGraph(path)) return 0;
  // The sound is heard until ReplaceAudioRenderer takes it; a machine
  // without a sound device still shows the movie.
  if (m_graph->HasAudio()) m_graph->ConnectAudioOutput();
  return ReplaceVideoRenderer();
}

int CMoviePlayer::OpenForLecture(const std::string& path) {
  if (!OpenGraph(path)) return 0;
  // A movie without sound counts as delivered; a movie with sound needs the grabber connected.
  const bool soundDelivered = BuildGrabberGraph() == 1 || !m_graph->HasAudio();
  const int video = ReplaceVideoRenderer();
  return video == 1 && soundDelivered ? 1 : 0;
}

int CMoviePlayer::ReplaceVideoRenderer() {
  // A file without a picture has no video renderer to replace.
  if (!m_graph || !m_graph->HasVideo()) return 0;
  auto sink = std::make_unique<CVideoSinkFilter>();
  // On failure the new sink is destroyed here, and any earlier m_videoSink stays in place.
  if (m_graph->ConnectVideoSink(sink.get()) != S_OK) {
    ShowMessageBox("Connect error");
    m_error = true;
    return 0;
  }
  m_videoSink = std::move(sink);
  m_videoSink->SetLecturePage(m_lecturePage);
  if (m_composer != nullptr) m_videoSink->SetComposer(m_composer);
  return 1;
}

int CMoviePlayer::ReplaceAudioRenderer() {
  auto sink = std::make_unique<CSoundSinkFilter>();
  // The sink is made before the checks, and m_soundSink is set only after the connection succeeds.
  if (!m_graph || !m_graph->HasAudio() || m_graph->ConnectAudioSink(sink.get()) != S_OK) return 0;
  m_soundSink = std::move(sink);
  if (m_composer != nullptr) m_soundSink->SetComposer(m_composer);
  return 1;
}

int CMoviePlayer::BuildGrabberGraph() {
  if (!m_graph || !m_graph->HasAudio() || !m_graph->ConnectAudioGrabber(&m_callback)) return 0;
  m_grabbedFormat = m_graph->AudioType().wave;
  // The engine is cleared here; AttachLectureRecorder sets it and switches the mode to movie
  // sound.
  m_callback.SetLectureEngine(nullptr);
  m_callback.SetMode(m_grabberMode);
  m_callback.SetFormat(m_grabbedFormat);
  // Duration in 100 ns units × 1e-7 is seconds, and × 4 gives 250 ms blocks, truncated: a 90 s
  // movie (900,000,000 units) gives 360.
  m_callback.SetBlockCount(static_cast<int>(static_cast<double>(m_duration) * 1e-7 * 4));
  return 1;
}

void CMoviePlayer::AttachComposer(IMovieComposerInput* composer) {
  // Stored as well as passed on, so a sink created later by either Replace method receives it.
  m_composer = composer;
  if (m_videoSink) m_videoSink->SetComposer(composer);
  if (m_soundSink) m_soundSink->SetComposer(composer);
}

void CMoviePlayer::AttachLectureRecorder(ILectureEngineInput* recorder) {
  m_callback.SetLectureEngine(recorder);
  m_callback.SetMode(CAudioGrabberCallback::kLectureMovieSound);
}

void CMoviePlayer::Run() {
  if (!m_graph) return;
  // A pause only holds the sound back; playing again delivers it again.
  m_callback.SetDrop(false);
  m_graph->Run();
  m_playing = true;
}

int CMoviePlayer::Pause() {
  if (!m_playing || !m_graph) return 0;
  // Set before the graph pauses, so sound still arriving while it stops is held back.
  m_callback.SetDrop(true);
  m_graph->Pause();
  m_playing = false;
  return 1;
}

void CMoviePlayer::Seek(std::int64_t ms) {
  // A position outside 0..duration is ignored; m_seekPosition keeps the last accepted target in
  // 100 ns units.
  if (!m_graph || ms < 0 || ms > m_durationMs) return;
  m_seekPosition = ms * kUnitsPerMs;
  m_graph->Seek(m_seekPosition);
}

std::int64_t CMoviePlayer::GetPosition() const { return m_graph ? m_graph->Position() / kUnitsPerMs : 0; }

int CMoviePlayer::SetVolumeLevel(int level) {
  if (m_soundSink) {
    // Only the sound sink takes an attenuation: level 12 gives 4, and level 20 is clamped to 16
    // and gives 0.
    m_soundSink->SetAttenuation(16 - std::clamp(level, 0, 16));
  } else if (m_graph) {
    // Without the sink, the level goes unclamped through VolumeForLevel to the graph's volume.
    m_graph->SetVolume(VolumeForLevel(level));
  }
  return 1;
}

void CMoviePlayer::GetVideoSize(int& width, int& height) {
  if (m_videoSink) {
    // The size read from the sink is kept, so without a sink the last values (0 at first) are
    // returned.
    const BitmapInfoHeader header = m_videoSink->Header();
    m_width = header.width;
    m_height = header.height;
  }
  width = m_width;
  height = m_height;
}

std::int64_t CMoviePlayer::GetFramePeriod() {
  // Dividing by 10 turns 100 ns units into µs: 400000 gives 40000 µs, which is 25 frames per
  // second.
  if (m_videoSink) m_framePeriod = m_videoSink->AvgTimePerFrame() / 10;
  return m_framePeriod;
}
