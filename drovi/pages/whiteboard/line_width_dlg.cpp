/*
 * A frameless popup listing nine widths, each drawn by a private delegate as a grey bar. The popup
 * is sized exactly to its items, with scroll bars off. ShowAt clears the selection with signals
 * blocked, so only a real choice of a row posts the width to the owner and then hides the popup.
 */
#include "drovi/pages/whiteboard/line_width_dlg.h"

#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "platform/user_messages.h"

namespace {

constexpr int kPopupWidth = 60;

// Each item: its rectangle outlined (black, 2 wide when selected or focused,
// else white, 1 wide) and a grey bar as thick as its width, centred.
class CLineWidthDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QRect rect = option.rect;
    // Row 0 stands for width 1, so the bar is the row plus one pixels thick. The item's text is
    // never drawn, because paint does not call the base class.
    const int width = index.row() + 1;
    painter->save();
    painter->fillRect(rect, Qt::white);
    const bool marked = (option.state & (QStyle::State_Selected | QStyle::State_HasFocus)) != 0;
    painter->setPen(marked ? QPen(Qt::black, 2) : QPen(Qt::white, 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
    // Example: for a 16-pixel item and width 3, top is rect.top() + 6 and the bar covers rows 6 to
    // 8.
    const int top = rect.top() + (rect.height() - width) / 2;
    painter->fillRect(QRect(rect.left() + 4, top, rect.width() - 8, width), QColor(127, 127, 127));
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    return {kPopupWidth, CLineWidthDlg::kItemHeight};
  }
};

}  // namespace

CLineWidthDlg::CLineWidthDlg(QWidget* owner)
    : QWidget(owner, Qt::Popup), m_owner(owner), m_list(new QListWidget(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_list);
  m_list->setObjectName(QStringLiteral("1111"));
  m_list->setItemDelegate(new CLineWidthDelegate(m_list));
  m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  for (int width = 1; width <= kWidths; ++width) m_list->addItem(QString::number(width));
  // Example: 16 × 9 = 144 pixels of items plus the list's frame at the top and the bottom.
  setFixedSize(kPopupWidth, kItemHeight * kWidths + 2 * m_list->frameWidth());
  connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
    // A cleared row reports nothing, and neither does a change made while the popup is hidden.
    if (row < 0 || !isVisible()) return;
    PostUserMessage(m_owner, kMsgLineWidthChosen, row + 1);
    // Hidden once the click that chose is over, so the popup closes cleanly.
    QMetaObject::invokeMethod(this, &QWidget::hide, Qt::QueuedConnection);
  });
}

void CLineWidthDlg::ShowAt(QPoint globalTopLeft) {
  m_list->blockSignals(true);
  m_list->setCurrentRow(-1);
  m_list->blockSignals(false);
  move(globalTopLeft);
  show();
}
