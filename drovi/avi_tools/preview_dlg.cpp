#include "drovi/avi_tools/preview_dlg.h"

#include <QKeyEvent>

#include <cstdlib>

#include "media/volume_level.h"
#include "platform/playback_graph.h"
#include "platform/queued_hand_over.h"

CPreviewDlg::CPreviewDlg(QWidget* parent) : CVideoSurfaceWidget(parent) {}

CPreviewDlg::~CPreviewDlg() { Close(); }

int CPreviewDlg::Open(const std::string& path) {
  Close();
  auto graph = std::make_unique<CPlaybackGraph>();
  if (!graph->Open(path) || !graph->HasVideo()) return 0;
  // The graph calls back on its delivery thread; the picture is fetched on
  // the UI thread. A call still queued when this window is gone is dropped.
  if (!graph->ConnectVideoSurface([this] {
        QMetaObject::invokeMethod(
            this,
            [this, handOver = CQueuedHandOver()] {
              handOver.Arrived();
              FrameArrived();
            },
            Qt::QueuedConnection);
      })) {
    return 0;
  }
  graph->ConnectAudioOutput();  // a movie without sound or a machine without output still shows
  const BitmapInfoHeader& header = graph->VideoType().video.header;
  m_videoWidth = header.width;
  m_videoHeight = std::abs(header.height);
  m_duration = graph->Duration();
  m_playStartMs = 0;
  m_pausedPosition = 0;
  m_graph = std::move(graph);
  setGeometry(0, 0, m_videoWidth, m_videoHeight);
  show();
  m_graph->Pause();  // a paused graph shows the frame at its position: the first
  return 1;
}

void CPreviewDlg::FrameArrived() {
  if (m_graph) ShowFrame(m_graph->LatestFrame());
}

int CPreviewDlg::Play() {
  if (!m_graph) return 0;
  m_playStartMs = GetPlayTime() + m_playStartMs;
  m_graph->Run();
  return 1;
}

int CPreviewDlg::Pause() {
  if (!m_graph) return 0;
  m_pausedPosition = m_graph->Position();
  m_graph->Pause();
  return 1;
}

int CPreviewDlg::GetPlayTime() const {
  if (!m_graph) return 0;
  const int ms = static_cast<int>(m_graph->Position() / kUnitsPerMs) - m_playStartMs;
  return ms < 0 ? 0 : ms;
}

int CPreviewDlg::Rewind() {
  if (!m_graph) return 0;
  m_graph->Pause();
  return m_graph->Seek(0) ? 1 : 0;
}

int CPreviewDlg::GetVolume() const { return m_graph ? m_graph->Volume() : 0; }

void CPreviewDlg::SetVolumeLevel(int level) {
  if (m_graph) m_graph->SetVolume(VolumeForLevel(level));
}

int CPreviewDlg::SetVideoRect(int left, int top, int right, int bottom) {
  if (!m_graph) return 0;
  (void)left;
  (void)top;
  setGeometry(0, 0, right - left, bottom - top);
  return 1;
}

int CPreviewDlg::SeekMs(int ms) { return SeekRaw(static_cast<std::int64_t>(ms) * kUnitsPerMs); }

std::int64_t CPreviewDlg::GetPositionRaw() const { return m_graph ? m_graph->Position() : 0; }

int CPreviewDlg::SeekRaw(std::int64_t position) {
  if (!m_graph) return 0;
  return m_graph->Seek(position) ? 1 : 0;
}

void CPreviewDlg::Close() {
  m_graph.reset();  // joins the graph's threads: no frame arrives after this
  m_duration = 0;
  m_playStartMs = 0;
  m_pausedPosition = 0;
}

void CPreviewDlg::keyPressEvent(QKeyEvent* event) {
  // Enter and Esc never close the preview.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  CVideoSurfaceWidget::keyPressEvent(event);
}
