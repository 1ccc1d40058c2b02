#pragma once
// The sweep of one geometric transition (ids 3..18) between the previous
// picture P and the next picture N: K positions, taken one step at a time,
// and the work picture T built for the current position. The writer of a
// join advances through every step and builds T only for the frames it
// writes; the transition dialog's preview builds every position.
//
// T is reset at every build (cleared for the folds, a copy of P or N where
// the id starts from one, or wholly overwritten), so a picture depends only
// on its position and on the fold profile of ids 3 and 4, which every step
// updates: W entries, all H / 2 at first; on every fourth step, while the
// position p is below W / 2, entries 0 .. p - 1 are lowered by 1 (not below
// 0), from W / 2 on raised by 1 (not above H / 2).
#include <cstdint>
#include <span>
#include <vector>

#include "drovi/editing/dib_picture.h"
#include "drovi/editing/transition_column_warp.h"

class CTransitionStepper {
 public:
  // P and N: 24-bit bottom-up pictures of width x height, rows of
  // DibStride(width, 24); they must outlive the stepper and stay unchanged.
  // An id that is not geometric, or pictures with too few bytes, give a
  // stepper of no positions.
  CTransitionStepper(uint32_t id, int width, int height, std::span<const uint8_t> previous,
                     std::span<const uint8_t> next);

  uint32_t Id() const { return m_id; }
  // K, the positions of the sweep.
  int Positions() const { return m_positions; }
  // Steps taken: 0 before the first position, K at the last.
  int Step() const { return m_step; }
  // Moves on to the next position (no further than K) and updates the fold
  // profile; T is not built.
  void Advance();
  // Builds T for the current position (after at least one Advance).
  void Build();
  // Advance and Build; false (nothing built) once K positions were taken.
  bool BuildNext();
  // Back to before the first position, with a fresh fold profile.
  void Restart();

  // T: DibPictureBytes(width, height) bytes.
  std::span<const uint8_t> Picture() const { return m_work; }
  std::span<const int> FoldProfile() const { return m_fold; }

 private:
  void UpdateFold(int p);
  // Ids 3 and 4: T cleared and both planned warps drawn, a row at a time.
  void DrawFold();

  uint32_t m_id;
  int m_width;
  int m_height;
  ConstDibPicture m_previous;
  ConstDibPicture m_next;
  std::vector<uint8_t> m_work;
  DibPicture m_picture;
  int m_positions = 0;
  int m_step = 0;
  std::vector<int> m_fold;  // ids 3 and 4, indexed by N's source column
  std::vector<int> m_flat;  // H / 2 everywhere
  CColumnWarp m_firstWarp;  // ids 3 and 4: the two pictures' warps, in drawing order
  CColumnWarp m_secondWarp;
};
