#pragma once
// The video chunks the lecture writer puts behind each 250 ms sound block,
// block after block, by frame-rate mode:
//   0 (25 a second): 6, 6, 6, 6, 7, then 6, 6, 6, 7 repeating
//   1 (30 a second): 8, 7, 8, 7 ...
//   2 (20): 5   3 (12): 3   4 (8): 2   any other (4): 1
class CLectureBlockQuota {
 public:
  explicit CLectureBlockQuota(int mode);

  // The quota of the current block.
  int Current() const { return m_quota; }
  // Moves on to the next block.
  void Advance();

 private:
  int m_mode;
  int m_phase = 0;
  int m_quota = 1;
};
