/*
 * Builds one skinned button per table row on the owner widget and keeps each row pointer beside
 * its button at the same index, so lookups by id walk both vectors together. The balloon is
 * parented to the owner, and ShowHelp moves and fills it. Rows are kept by pointer, so the table
 * must outlive this object.
 */
#include "drovitong/makers/maker_buttons.h"

#include <QString>
#include <QWidget>

#include "widgets/balloon_tip.h"
#include "widgets/skin_state_button.h"

CMakerButtons::CMakerButtons(QWidget& owner, const MakerButton* table, int count)
    : m_owner(owner), m_balloon(new CBalloonTip(&owner)) {
  for (int i = 0; i < count; ++i) {
    const MakerButton& row = table[i];
    auto* button = new CSkinStateButton(row.id, &owner);
    button->LoadBitmaps(&owner, row.pictures[0], row.pictures[1], row.pictures[2], row.pictures[3], kSide, kSide);
    button->move(row.x, row.y);
    m_rows.push_back(&row);
    m_buttons.push_back(button);
  }
}

CSkinStateButton* CMakerButtons::Button(int id) const {
  // The first matching row wins when ids repeat; nullptr when no row has the id.
  for (std::size_t i = 0; i < m_rows.size(); ++i)
    if (m_rows[i]->id == id) return m_buttons[i];
  return nullptr;
}

void CMakerButtons::ShowHelp(int id) {
  for (std::size_t i = 0; i < m_rows.size(); ++i) {
    if (m_rows[i]->id != id) continue;
    // Anchors the balloon at the button's bottom-left corner in screen coordinates; a
    // 30-pixel-high button puts it 30 pixels below the button's top.
    m_balloon->move(m_buttons[i]->mapToGlobal(QPoint(0, m_buttons[i]->height())));
    m_balloon->SetText(QString::fromUtf8(m_rows[i]->caption) + " : " + QString::fromUtf8(m_rows[i]->text));
    m_balloon->Show();
    return;
  }
}
