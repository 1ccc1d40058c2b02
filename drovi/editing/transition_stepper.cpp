#include "drovi/editing/transition_stepper.h"

#include <algorithm>
#include <cstring>

#include "drovi/editing/transition_kernels.h"
#include "drovi/editing/transition_names.h"
#include "drovi/editing/transition_schedule.h"

CTransitionStepper::CTransitionStepper(uint32_t id, int width, int height, std::span<const uint8_t> previous,
                                       std::span<const uint8_t> next)
    : m_id(id), m_width(width), m_height(height) {
  m_previous = ViewDibPicture(previous, width, height);
  m_next = ViewDibPicture(next, width, height);
  if (!IsGeometricTransition(id) || m_previous.bits == nullptr || m_next.bits == nullptr) return;
  m_work.assign(DibPictureBytes(width, height), 0);
  m_picture = ViewDibPicture(std::span<uint8_t>(m_work), width, height);
  m_positions = TransitionPositions(id, width, height);
  m_flat.assign(static_cast<size_t>(width), height / 2);
  m_fold = m_flat;
}

void CTransitionStepper::Restart() {
  m_step = 0;
  m_fold = m_flat;
  std::fill(m_work.begin(), m_work.end(), uint8_t{0});
}

void CTransitionStepper::Advance() {
  if (m_step >= m_positions) return;
  ++m_step;
  if ((m_id == 3 || m_id == 4) && m_step % 4 == 0) UpdateFold(m_step);
}

bool CTransitionStepper::BuildNext() {
  if (m_step >= m_positions) return false;
  Advance();
  Build();
  return true;
}

void CTransitionStepper::UpdateFold(int p) {
  const int full = m_height / 2;
  const size_t end = std::min(static_cast<size_t>(std::max(p, 0)), m_fold.size());
  for (size_t i = 0; i < end; ++i) {
    m_fold[i] = p < m_width / 2 ? std::max(m_fold[i] - 1, 0) : std::min(m_fold[i] + 1, full);
  }
}

void CTransitionStepper::DrawFold() {
  // Row by row: cleared, then the first warp, then the second over it.
  const size_t stride = m_picture.stride;
  for (int y = 0; y < m_height; ++y) {
    std::memset(m_picture.Row(y), 0, stride);
    m_firstWarp.DrawRow(y, m_picture);
    m_secondWarp.DrawRow(y, m_picture);
  }
}

void CTransitionStepper::Build() {
  if (m_step <= 0 || m_positions <= 0) return;
  const int w = m_width;
  const int h = m_height;
  const int h2 = h / 2;
  const int s = m_step;
  const DibPicture& t = m_picture;
  const ConstDibPicture& p = m_previous;
  const ConstDibPicture& n = m_next;
  const auto clear = [&] { std::memset(m_work.data(), 0, m_work.size()); };
  const auto startFrom = [&](const ConstDibPicture& picture) { std::memcpy(m_work.data(), picture.bits, m_work.size()); };
  // N's rows slide in from the top (down) or the bottom (up) over columns
  // x .. x + width - 1, pushing P's rows along.
  const auto slideDown = [&](int x, int width) {
    RectCopyBlit(x, 0, width, s, x, h - s, n, t);
    RectCopyBlit(x, s, width, h - s, x, 0, p, t);
  };
  const auto slideUp = [&](int x, int width) {
    RectCopyBlit(x, h - s, width, s, x, 0, n, t);
    RectCopyBlit(x, 0, width, h - s, x, s, p, t);
  };
  // Ids 17 and 18: the half width of the rectangle at half height j.
  const int widthPerHeight = h2 > 0 ? (w / 2) / h2 : 0;
  switch (m_id) {
    case 3:  // fold, left to right: N grows from the left edge
      m_firstWarp.Plan(0, s, h2, w, n, w, h, m_fold, false);
      m_secondWarp.Plan(s, w - s, h2, w, p, w, h, m_flat, false);
      DrawFold();
      break;
    case 4:  // fold, right to left
      m_firstWarp.Plan(0, w - s, h2, w, p, w, h, m_flat, false);
      m_secondWarp.Plan(w - s, s, h2, w, n, w, h, m_fold, true);
      DrawFold();
      break;
    case 5:  // N squeezed into the top s rows, P into the rest
      // Cleared first: at large heights a squeeze can miss a row.
      clear();
      RowScaleBlit(0, w, s, h, n, t);
      RowScaleBlit(s, w, h - s, h, p, t);
      break;
    case 6:  // N squeezed into the bottom s rows, P above it
      clear();
      RowScaleBlit(0, w, h - s, h, p, t);
      RowScaleBlit(h - s, w, s, h, n, t);
      break;
    case 7:  // N unfolds horizontally in a band of 2p around the centre
      startFrom(p);
      ColumnWarpBlit(w / 2 - (s - 1), 2 * (s - 1), h2, w, n, t, m_flat, false);
      break;
    case 8:  // N unfolds vertically
      startFrom(p);
      RowScaleBlit(h2 - (s - 1), w, 2 * (s - 1), h, n, t);
      break;
    case 9:  // N pushes in from the left
      RowPushBlit(w - s, 0, h, w, n, p, t, 0);
      break;
    case 10:  // N pushes in from the right
      RowPushBlit(s, 0, h, w, n, p, t, 1);
      break;
    case 11:  // upper half from the left, lower half from the right
      RowPushBlit(w - s, 0, h2, w, n, p, t, 0);
      RowPushBlit(s, h2, h - h2, w, n, p, t, 1);
      break;
    case 12:  // upper half from the right, lower half from the left
      RowPushBlit(s, 0, h2, w, n, p, t, 1);
      RowPushBlit(w - s, h2, h - h2, w, n, p, t, 0);
      break;
    case 13:
      slideDown(0, w);
      break;
    case 14:
      slideUp(0, w);
      break;
    case 15:  // left half from the top, right half from the bottom
      slideDown(0, w / 2);
      slideUp(w / 2, w - w / 2);
      break;
    case 16:
      slideUp(0, w / 2);
      slideDown(w / 2, w - w / 2);
      break;
    case 17: {  // N grows from the centre over P
      const int half = s * widthPerHeight;
      startFrom(p);
      StretchBlit(w / 2 - half, h2 - s, 2 * half, 2 * s, 0, 0, w, h, n, t);
      break;
    }
    case 18: {  // P shrinks to the centre over N
      const int half = s * widthPerHeight;
      startFrom(n);
      StretchBlit(half, s, w - 2 * half, h - 2 * s, 0, 0, w, h, p, t);
      break;
    }
    default:
      break;
  }
}
