/*
 * A preview widget that holds at most one item: a playback graph for a movie file, an audio object
 * played through m_sound, or a frame sequence played by m_sequence. Each open or show call first
 * runs CloseItem, which resets the state of all three modes. The transport methods then pick the
 * mode by what is set: m_graph first, then m_object, then the sequence. Frames from the graph and
 * from the sequence worker reach the UI thread through queued invocations. m_positionTimer calls
 * the listener while a movie or an object's sound plays.
 */
#include "drovitong/panels/preview_window.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>

#include "drovitong/panels/preview_fit.h"
#include "drovitong/timeline/audio_object.h"
#include "platform/playback_graph.h"
#include "platform/queued_hand_over.h"
#include "widgets/video_surface_widget.h"

CPreviewWindow::CPreviewWindow(IClock& clock, QWidget* parent)
    : QWidget(parent), m_clock(clock), m_surface(new CVideoSurfaceWidget(this)), m_sequence(clock) {
  setObjectName(QStringLiteral("144"));
  // paintEvent fills the whole rectangle black, so Qt need not clear it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  m_surface->hide();
  m_positionTimer.setInterval(kPositionTimerMs);
  connect(&m_positionTimer, &QTimer::timeout, this, [this] {
    if (m_positionListener) m_positionListener();
  });
}

CPreviewWindow::~CPreviewWindow() { CloseItem(); }

void CPreviewWindow::CloseItem() {
  m_positionTimer.stop();
  // Its sound is stopped while the pointer is still held.
  if (m_object != nullptr) m_object->StopSound();
  m_object = nullptr;
  m_objectPlaying = false;
  m_objectPosition = 0;
  m_sequence.Stop();
  m_graph.reset();  // joins the graph's threads: no frame arrives after this
  m_surface->Clear();
  m_surface->hide();
  // An empty source makes SequenceFps 0 and keeps Play out of the sequence branch.
  m_sequenceSource = {};
  m_sequenceFrames = 0;
  m_sequencePosition = 0;
  m_error.clear();
  update();
}

bool CPreviewWindow::OpenMovie(const std::string& path) {
  CloseItem();
  auto graph = std::make_unique<CPlaybackGraph>();
  if (!graph->Open(path) || !graph->HasVideo()) {
    // m_graph is still null from CloseItem, so a failed open leaves the window empty.
    m_error = graph->LastError();
    return false;
  }
  // The graph calls back on its delivery thread; the picture is taken on the
  // UI thread. A call still queued when this window is gone is dropped.
  if (!graph->ConnectVideoSurface([this] {
        QMetaObject::invokeMethod(
            this,
            [this, handOver = CQueuedHandOver()] {
              handOver.Arrived();
              // A call queued before CloseItem reset the graph can still run; the null check skips
              // it.
              if (m_graph) m_surface->ShowFrame(m_graph->LatestFrame());
            },
            Qt::QueuedConnection);
      })) {
    m_error = graph->LastError();
    return false;
  }
  graph->ConnectAudioOutput();  // a movie without sound, or no sound device, still shows
  const BitmapInfoHeader& header = graph->VideoType().video.header;
  // Only the height's size is kept; its sign is dropped for fitting.
  m_pictureSize = QSize(header.width, std::abs(header.height));
  m_kind = EPreviewKind::kMovieFile;
  m_graph = std::move(graph);
  Refit();
  m_surface->show();
  m_graph->Pause();  // a paused graph shows the frame at its position
  return true;
}

bool CPreviewWindow::ShowSequence(int frameCount, int fps, CSequencePlayer::FrameSource source) {
  CloseItem();
  if (fps <= 0 || frameCount <= 0 || !source) return false;
  m_kind = EPreviewKind::kSequence;
  m_sequenceSource = std::move(source);
  m_sequenceFrames = frameCount;
  m_sequenceFps = fps;
  return true;
}

bool CPreviewWindow::ShowVideoObject(CAudioObject& object) {
  CloseItem();
  if (object.BlockCount() <= 0) return false;
  m_kind = EPreviewKind::kVideoObject;
  m_object = &object;
  return true;
}

QRect CPreviewWindow::PictureRect() const { return m_surface->geometry(); }

void CPreviewWindow::Refit() { m_surface->setGeometry(FitPreviewPicture(m_pictureSize, size())); }

void CPreviewWindow::resizeEvent(QResizeEvent*) { Refit(); }

std::int64_t CPreviewWindow::Position() const {
  if (m_graph) return m_graph->Position();
  if (m_object != nullptr) {
    // While playing, the position is the object's next block index, capped at its block count;
    // while silent, it is the stored position.
    return m_objectPlaying ? std::min(m_object->NextBlockIndex(), m_object->BlockCount()) : m_objectPosition;
  }
  // The position is the start frame plus the frames published: started at 40 with 12 published
  // gives 52.
  if (m_sequence.IsRunning()) return m_sequenceStart + m_sequence.FramesPublished();
  return m_sequencePosition;
}

std::int64_t CPreviewWindow::Length() const {
  if (m_graph) return m_graph->Duration();
  if (m_object != nullptr) return m_object->BlockCount();
  return m_sequenceFrames;
}

bool CPreviewWindow::IsRunning() const {
  if (m_graph) return m_graph->IsRunning();
  // A sound that reached its end, or found no device, has left the output.
  if (m_object != nullptr) return m_objectPlaying && m_sound.HasSource(m_object);
  return m_sequence.IsRunning();
}

void CPreviewWindow::StartSequenceAt(int frame) {
  m_sequenceStart = frame;
  // The player counts its frames from 0, so the source is offset: started at 40, its frame 0 is
  // picture 40, and it plays the m_sequenceFrames − 40 frames left.
  CSequencePlayer::FrameSource source = [this, frame](int n) { return m_sequenceSource(frame + n); };
  // Each published frame queues a repaint on the UI thread, where paintEvent draws the latest
  // frame.
  m_sequence.Start(m_sequenceFrames - frame, m_sequenceFps, std::move(source), [this] {
    QMetaObject::invokeMethod(
        this,
        [this, handOver = CQueuedHandOver()] {
          handOver.Arrived();
          update();
        },
        Qt::QueuedConnection);
  });
}

void CPreviewWindow::StartObjectSoundAt(int block) {
  m_object->PrepareSound();
  // The sound is sought to the object's start plus the block offset.
  m_object->SeekSound(m_object->Start() + block);
  m_object->StartSound(m_sound);
  m_objectPlaying = true;
  m_positionTimer.start();
}

void CPreviewWindow::Play() {
  if (m_graph) {
    m_graph->Run();
    m_positionTimer.start();
  } else if (m_object != nullptr) {
    // An object at its end plays again from block 0.
    if (m_objectPosition >= m_object->BlockCount()) m_objectPosition = 0;
    StartObjectSoundAt(m_objectPosition);
  } else if (m_sequenceSource && m_sequencePosition < m_sequenceFrames) {
    StartSequenceAt(m_sequencePosition);
  }
}

void CPreviewWindow::Pause() {
  if (m_graph) {
    m_graph->Pause();
    m_positionTimer.stop();
  } else if (m_object != nullptr) {
    // Position is read while m_objectPlaying is still true, so it comes from the sound's next
    // block.
    m_objectPosition = static_cast<int>(Position());
    m_object->StopSound();
    m_objectPlaying = false;
    m_positionTimer.stop();
  } else if (m_sequence.IsRunning()) {
    // Position is read before Stop, because a stopped player would make it return the old
    // m_sequencePosition.
    const std::int64_t at = Position();
    m_sequence.Stop();
    m_sequencePosition = static_cast<int>(at);
  }
}

void CPreviewWindow::Stop() {
  m_positionTimer.stop();
  if (m_graph) {
    m_graph->Pause();
    m_graph->Seek(0);
  } else if (m_object != nullptr) {
    m_object->StopSound();
    m_objectPlaying = false;
    m_objectPosition = 0;
  } else {
    m_sequence.Stop();
    m_sequencePosition = 0;
  }
}

void CPreviewWindow::Seek(std::int64_t position) {
  if (m_graph) {
    m_graph->Seek(position);
    return;
  }
  if (m_object != nullptr) {
    const bool playing = m_objectPlaying;
    if (playing) m_object->StopSound();
    m_objectPlaying = false;
    // The position is clamped to 0 … BlockCount: −3 gives 0, and 500 with 120 blocks gives 120.
    m_objectPosition = static_cast<int>(std::clamp<std::int64_t>(position, 0, m_object->BlockCount()));
    if (playing) StartObjectSoundAt(m_objectPosition);
    return;
  }
  const bool running = m_sequence.IsRunning();
  m_sequence.Stop();
  m_sequencePosition = static_cast<int>(std::clamp<std::int64_t>(position, 0, m_sequenceFrames));
  if (running) StartSequenceAt(m_sequencePosition);
}

void CPreviewWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::black);
  // A movie's frames are on the surface widget; otherwise the latest sequence frame is drawn
  // unscaled at the top left.
  if (!m_graph) painter.drawImage(QPoint(0, 0), m_sequence.LatestFrame());
}
