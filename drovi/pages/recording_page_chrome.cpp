#include "drovi/pages/recording_page_chrome.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPoint>
#include <QWidget>

#include "platform/fonts.h"
#include "widgets/balloon_tip.h"
#include "widgets/skin_hover_button.h"
#include "widgets/skin_state_button.h"

void AddPageButtons(QWidget* page, std::span<const PageButtonPlace> places, std::map<int, CSkinHoverButton*>& buttons,
                    const std::function<void(int)>& onClick) {
  for (const PageButtonPlace& place : places) {
    auto* button = new CSkinStateButton(place.id, page);
    const int first = place.firstPicture;
    button->LoadBitmaps(page, first, first + 1, first + 2, first + 3, place.width, place.height);
    button->move(place.x, place.y);
    buttons[place.id] = button;
    QObject::connect(button, &QAbstractButton::clicked, page, [onClick, id = place.id] { onClick(id); });
  }
}

void SetPageButtonEnabled(const std::map<int, CSkinHoverButton*>& buttons, int id, bool enable) {
  auto it = buttons.find(id);
  if (it == buttons.end()) return;
  if (enable) {
    it->second->Enable();
  } else {
    it->second->Disable();
  }
}

CPageHoverHelp::CPageHoverHelp(QWidget* page) : m_balloon(new CBalloonTip(page)) {}

bool CPageHoverHelp::Show(int id, const QWidget* control, const HoverHelp* help) {
  if (id == m_lastId) return false;
  m_lastId = id;
  if (help == nullptr || control == nullptr) {
    m_text.clear();
    m_balloon->hide();
    return true;
  }
  m_balloon->move(control->mapToGlobal(QPoint(0, control->height())));
  m_balloon->SetText(QString::fromUtf8(help->caption));
  m_balloon->Show();
  m_text = QString::fromUtf8(help->description);
  return true;
}

void CPageHoverHelp::Clear(const std::map<int, CSkinHoverButton*>& buttons) {
  m_balloon->hide();
  m_text.clear();
  m_lastId = 0;
  for (const auto& [id, button] : buttons) button->SetState(kSkinNormal);
}

void PaintProgramHelpSpot(QPainter& painter, const QRect& spot) {
  painter.setPen(QColor(0x24, 0x3C, 0x58));
  painter.setBrush(Qt::white);
  painter.drawEllipse(spot.adjusted(0, 0, -1, -1));
  painter.drawText(spot, Qt::AlignCenter, QStringLiteral("?"));
}

void PaintHelpStrip(QPainter& painter, const QRect& strip, const QString& text) {
  painter.fillRect(strip, Qt::white);
  QFont helpFont(QString::fromUtf8(KoreanFontFamily()));
  helpFont.setPixelSize(12);
  painter.setFont(helpFont);
  painter.setPen(Qt::black);
  painter.drawText(QRect(strip.left() + 1, strip.top() + 7, strip.right() - strip.left() - 1, 20),
                   Qt::AlignLeft | Qt::AlignTop, text);
}
