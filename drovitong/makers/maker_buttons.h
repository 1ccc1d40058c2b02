#pragma once
// The row of 30 × 30 skinned buttons the two makers put at their top, each
// with its four pictures and its balloon: a hover shows the caption under
// the button and the text beside it.
#include <QObject>
#include <vector>

class CBalloonTip;
class CSkinStateButton;
class QWidget;

struct MakerButton {
  int id;
  int x;
  int y;
  int pictures[4];  // normal, pressed, hover, disabled
  const char* caption;
  const char* text;
};

class CMakerButtons {
 public:
  static constexpr int kSide = 30;

  // Makes the buttons on owner; owner gets their notifications and must pass
  // kMsgHoverHelp to ShowHelp. clicked(id) goes to onClick.
  CMakerButtons(QWidget& owner, const MakerButton* table, int count);

  CSkinStateButton* Button(int id) const;
  // Shows the balloon of the button id (nothing for an id not in the table).
  void ShowHelp(int id);
  const CBalloonTip& Balloon() const { return *m_balloon; }

 private:
  QWidget& m_owner;
  std::vector<const MakerButton*> m_rows;
  std::vector<CSkinStateButton*> m_buttons;
  CBalloonTip* m_balloon;
};
