/*
 * Builds the tool row from kToolButtons, one skinned button for each id from kFirstButton to
 * kLastButton, placed left to right by their widths. Hover-help user messages look the sending id
 * up in the same table and show its text in a balloon. The panel also paints a white canvas and a
 * status line set through SetStatus, and lays out two scroll bars below the button row.
 */
#include "drovitong/panels/tool_panel.h"

#include <QCursor>
#include <QFont>
#include <QPainter>
#include <QScrollBar>

#include <array>

#include "platform/user_messages.h"
#include "widgets/balloon_tip.h"
#include "widgets/skin_state_button.h"

namespace {

// The buttons in their row; the two narrow ones (15 wide) carry no help.
struct ToolButton {
  int width;
  const char* help;
};

// Entry i belongs to id kFirstButton + i, so the 17 entries cover 1012 … 1028 exactly; the
// constructor and HelpText both index the table this way.
constexpr std::array<ToolButton, 17> kToolButtons = {{
    {30, "새로운 페이지를 추가 합니다."},
    {30, "형광펜을 사용 합니다."},
    {30, "펜을 사용 합니다."},
    {30, "선을 그립니다."},
    {30, "박스를 그립니다."},
    {30, "원을그립니다."},
    {30, "도형의 색을 칠합니다."},
    {30, "도형의 배경색을 설정합니다."},
    {30, "문자를 그립니다."},
    {30, "폰트를 설정하니다."},
    {30, "특정 객체를 선택합니다."},
    {30, "선택된 객체를 삭제 합니다"},
    {30, "모든 객체를 삭제합니다."},
    {30, "페이지를 삭제 합니다."},
    {30, "그림을 설정합니다."},
    {15, ""},
    {15, ""},
}};

constexpr int kScrollThickness = 16;

}  // namespace

CToolPanel::CToolPanel(QWidget* parent)
    : QWidget(parent),
      m_balloon(new CBalloonTip(this)),
      m_vertical(new QScrollBar(Qt::Vertical, this)),
      m_horizontal(new QScrollBar(Qt::Horizontal, this)) {
  setObjectName(QStringLiteral("138"));
  int x = 0;
  for (int id = kFirstButton; id <= kLastButton; ++id) {
    const ToolButton& tool = kToolButtons[static_cast<std::size_t>(id - kFirstButton)];
    auto* button = new CSkinStateButton(id, this);
    // The panel's pictures are the suite's plain set: a missing id paints grey.
    button->LoadBitmaps(this, id, id, id, id, tool.width, 30);
    button->move(x, 0);
    // Fifteen 30-wide and two 15-wide buttons leave x at 480, which becomes the minimum width
    // below.
    x += tool.width;
  }
  m_vertical->setObjectName(QStringLiteral("1029"));
  m_horizontal->setObjectName(QStringLiteral("1030"));
  for (QScrollBar* bar : {m_vertical, m_horizontal}) bar->setRange(0, kScrollMax);
  setMinimumSize(x, 120);
}

QString CToolPanel::HelpText(int id) {
  if (id < kFirstButton || id > kLastButton) return {};
  return QString::fromUtf8(kToolButtons[static_cast<std::size_t>(id - kFirstButton)].help);
}

void CToolPanel::SetStatus(const QString& text) {
  m_status = text;
  update();
}

bool CToolPanel::event(QEvent* event) {
  if (event->type() == CUserMessageEvent::Type()) {
    const auto* message = static_cast<CUserMessageEvent*>(event);
    if (message->Message() == kMsgHoverHelp) {
      // The message's WParam carries the button id. A message for a button without help is still
      // consumed; it just shows no balloon.
      const QString help = HelpText(static_cast<int>(message->WParam()));
      if (!help.isEmpty()) m_balloon->ShowUnder(help, QCursor::pos() + QPoint(0, 20));
      return true;
    }
  }
  return QWidget::event(event);
}

void CToolPanel::resizeEvent(QResizeEvent*) {
  // The vertical bar starts at y 30, below the 30-high button row, and stops above the horizontal
  // bar.
  m_vertical->setGeometry(width() - kScrollThickness, 30, kScrollThickness, height() - 30 - kScrollThickness);
  m_horizontal->setGeometry(0, height() - kScrollThickness, width() - kScrollThickness, kScrollThickness);
}

void CToolPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(QRect(0, 30, width() - 20, height() - 70), Qt::white);
  QFont font(QStringLiteral("돋움"));
  font.setPixelSize(12);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(QRect(4, height() - 40, width() - 24, 20), Qt::AlignLeft | Qt::AlignVCenter, m_status);
}
