/*
 * Keeps the ordered clips, the current clip and the first shown cell. After each change to the
 * clips, their order or a transition, it marks the list modified and writes the recovery file.
 * MarkSelection flags only the current clip as selected and only clip 0 as the base size.
 */
#include "drovi/editing/movie_list_model.h"

#include <algorithm>
#include <iterator>

#include "drovi/editing/movie_list_files.h"
#include "drovi/editing/source_clip.h"

CMovieListModel::CMovieListModel() = default;
CMovieListModel::~CMovieListModel() = default;

CSourceClip* CMovieListModel::Append(std::unique_ptr<CSourceClip> clip) {
  // The output size only grows here. RemoveCurrent keeps it, and only Clear resets it to zero.
  m_outputWidth = std::max(m_outputWidth, clip->Width());
  m_outputHeight = std::max(m_outputHeight, clip->Height());
  m_clips.push_back(std::move(clip));
  const int last = Count() - 1;
  // Once the list holds kShownCells clips or more, the clip before the new last one goes to the
  // top, so the new clip is the second shown cell.
  m_firstShown = Count() < kShownCells ? 0 : last - 1;
  m_current = last;
  MarkSelection();
  WriteRecoveryFile();
  return m_clips.back().get();
}

bool CMovieListModel::RemoveCurrent() {
  if (m_current < 0) return false;
  m_clips.erase(m_clips.begin() + m_current);
  // After a removal the first clip becomes current and is shown at the top. When the list is
  // empty, both become -1.
  m_firstShown = m_current = m_clips.empty() ? -1 : 0;
  MarkSelection();
  WriteRecoveryFile();
  return true;
}

bool CMovieListModel::MoveCurrentUp() { return m_current >= 0 && MoveCurrentTo(m_current - 1); }
bool CMovieListModel::MoveCurrentDown() { return m_current >= 0 && MoveCurrentTo(m_current + 1); }
bool CMovieListModel::MoveCurrentToTop() { return m_current >= 0 && MoveCurrentTo(0); }
bool CMovieListModel::MoveCurrentToBottom() { return m_current >= 0 && MoveCurrentTo(Count() - 1); }

bool CMovieListModel::MoveCurrentTo(int index) {
  if (index < 0 || index >= Count() || index == m_current) return false;
  const auto from = m_clips.begin() + m_current;
  const auto to = m_clips.begin() + index;
  // rotate moves the one clip to index and shifts the clips between them by one. Moving from 3 to
  // 1 turns A B C D into A D B C.
  if (index < m_current)
    std::rotate(to, from, std::next(from));
  else
    std::rotate(from, std::next(from), std::next(to));
  m_current = index;
  m_firstShown = 0;
  MarkSelection();
  WriteRecoveryFile();
  return true;
}

bool CMovieListModel::SetCurrentTransition(uint32_t id, const std::string& name) {
  CSourceClip* clip = CurrentClip();
  if (clip == nullptr) return false;
  clip->SetTransition(id, name);
  WriteRecoveryFile();
  return true;
}

void CMovieListModel::WriteRecoveryFile() {
  m_modified = true;
  if (m_files != nullptr) m_files->WriteRecoveryFile(*this);
}

bool CMovieListModel::Select(int index) {
  if (index < 0 || index >= Count()) return false;
  m_current = index;
  MarkSelection();
  return true;
}

bool CMovieListModel::SelectShownCell(int cell) {
  if (cell < 0 || cell >= kShownCells || m_firstShown < 0) return false;
  return Select(m_firstShown + cell);
}

bool CMovieListModel::ScrollBy(int steps) { return m_firstShown >= 0 && ScrollTo(m_firstShown + steps); }

bool CMovieListModel::ScrollTo(int firstShown) {
  if (m_clips.empty()) return false;
  const int held = std::clamp(firstShown, 0, Count() - 1);
  // Returns false when the clamped position is already the first shown clip, so a scroll at either
  // end reports no change.
  if (held == m_firstShown) return false;
  m_firstShown = held;
  return true;
}

void CMovieListModel::Clear() {
  m_clips.clear();
  m_firstShown = m_current = -1;
  m_outputWidth = m_outputHeight = 0;
  m_projectName = kUnnamedProject;
  // Clear writes no recovery file and leaves the list unmodified, unlike the other changes.
  m_modified = false;
}

void CMovieListModel::MarkSelection() {
  for (int i = 0; i < Count(); ++i) {
    Clip(i).SetSelected(i == m_current);
    Clip(i).SetBaseSize(i == 0);
  }
}
