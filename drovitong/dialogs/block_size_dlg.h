#pragma once
// "그림블록 정보": the picture size of a new picture block, each side
// 1 … 1000 (a side of 0 makes a block no reader can take).
#include <QDialog>

class QSpinBox;

struct BlockSize {
  int width = 0;
  int height = 0;
};

class CBlockSizeDlg : public QDialog {
 public:
  static constexpr const char* kTitle = "그림블록 정보";
  static constexpr int kMinSide = 1;
  static constexpr int kMaxSide = 1000;

  // Spins "spin1002" (width) and "spin1003" (height); buttons "ok", "cancel".
  explicit CBlockSizeDlg(BlockSize size, QWidget* parent = nullptr);
  BlockSize Size() const;

 private:
  QSpinBox* m_width;
  QSpinBox* m_height;
};

// Shows the dialog; on OK size takes its values.
bool AskBlockSize(BlockSize& size, QWidget* parent);
