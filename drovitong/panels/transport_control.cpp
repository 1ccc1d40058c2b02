/*
 * Gates preview commands on the view's busy state and on whether the preview is shown, and turns
 * track clicks and step commands into seeks. Each command first refreshes the target from the
 * source while the preview is hidden, then checks its condition and forwards to the
 * IPreviewTarget.
 */
#include "drovitong/panels/transport_control.h"

#include <utility>

CTransportControl::CTransportControl(std::function<bool()> viewBusy, std::function<void(bool)> showPreview)
    : m_viewBusy(std::move(viewBusy)), m_showPreview(std::move(showPreview)) {}

void CTransportControl::SetTarget(IPreviewTarget* target) {
  // Switching items while the preview is shown stops the old one first, so the preview is hidden
  // before the pointer changes.
  if (m_target != nullptr && m_shown) Stop();
  m_target = target;
}

void CTransportControl::FollowSource() {
  if (m_targetSource && !m_shown) m_target = m_targetSource();
}

bool CTransportControl::Play() {
  FollowSource();
  if (m_target == nullptr || m_target->IsRunning() || (m_viewBusy && m_viewBusy())) return false;
  // Only the first Play of a showing calls showPreview(true); a paused preview is already shown,
  // so later Plays call only the target.
  if (!m_shown) {
    m_shown = true;
    if (m_showPreview) m_showPreview(true);
  }
  m_target->Play();
  return true;
}

bool CTransportControl::Pause() {
  FollowSource();
  if (m_target == nullptr || !m_target->IsRunning()) return false;
  m_target->Pause();
  return true;
}

bool CTransportControl::Stop() {
  FollowSource();
  // Stop needs the preview shown, not running, so a paused preview is stopped and hidden too.
  if (m_target == nullptr || !m_shown) return false;
  m_target->Stop();
  m_shown = false;
  if (m_showPreview) m_showPreview(false);
  return true;
}

bool CTransportControl::SeekTo(std::int64_t position) {
  if (m_target == nullptr) return false;
  m_target->Seek(position);
  return true;
}

bool CTransportControl::Next() {
  FollowSource();
  if (m_target == nullptr) return false;
  return SeekTo(TransportNext(m_target->Kind(), m_target->Position(), m_target->Length()));
}

bool CTransportControl::Previous() {
  FollowSource();
  if (m_target == nullptr) return false;
  return SeekTo(TransportPrevious(m_target->Kind(), m_target->Position(), m_target->Length()));
}

bool CTransportControl::ClickTrack(int x, int trackWidth) {
  FollowSource();
  if (m_target == nullptr || !TransportClickInside(x, trackWidth)) return false;
  return SeekTo(TransportPositionAtClick(x, m_target->Length(), trackWidth));
}

int CTransportControl::MarkerX(int trackWidth) const {
  if (m_target == nullptr) return 0;
  return TransportMarkerX(m_target->Position(), m_target->Length(), trackWidth);
}
