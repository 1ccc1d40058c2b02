#pragma once
// The section of the movie to record, in seconds, and the sound
// synchronisation: a number of 0.25-second blocks and a direction (+1 "늦게",
// −1 "빠르게", 0 until one is chosen). OK checks the section (section_check.h);
// a failed check is shown in a box titled "구간설정에러" and the dialog stays.
#include <QDialog>

class QLineEdit;
class QRadioButton;
class QSpinBox;

inline constexpr const char* kSectionTitle = "구간설정";
inline constexpr const char* kSectionNote =
    "컴퓨터 마다 성능이 달라서 영화 구간 자르기를 하면 음성이 먼저 나오거나 늦게 나올경우가 있습니다.음성이 늦게 "
    "나오면 빠르게를 설정하고 먼저 나오면 늦게를 설정하여 구간 자르기를 합니다. \n1블록이 0.25초 입니다.";
inline constexpr int kSectionMaxBlocks = 100;

class CSectionDlg : public QDialog {
 public:
  // Object names: edits "edit1189" (start) and "edit1190" (end), the block
  // count's spin box "edit1196", radio buttons "radio1194" (늦게) and
  // "radio1195" (빠르게), buttons "ok" and "cancel".
  CSectionDlg(double start, double end, double total, QWidget* parent = nullptr);

  double Start() const { return m_start; }
  double End() const { return m_end; }
  double Total() const { return m_total; }
  int Blocks() const { return m_blocks; }
  int Direction() const { return m_direction; }
  // Before exec: the block count the spin box starts at (held to 0-100).
  void SetBlocks(int blocks);

  void accept() override;

 private:
  double m_start;
  double m_end;
  double m_total;
  int m_blocks = 0;
  int m_direction = 0;
  QLineEdit* m_startEdit;
  QLineEdit* m_endEdit;
  QSpinBox* m_blockSpin;
  QRadioButton* m_later;
  QRadioButton* m_earlier;
};
