/*
 * Helpers that both recording pages use for their skinned buttons, hover help and painted help
 * areas. AddPageButtons fills an id-keyed map, which SetPageButtonEnabled and
 * CPageHoverHelp::Clear later walk. CPageHoverHelp remembers the id it showed last, so repeated
 * hover calls for the same control do nothing. Each change repaints only the help strip, where the
 * page draws Text() with PaintHelpStrip.
 */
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
    // Example: firstPicture 300 loads pictures 300, 301, 302 and 303 as the button's four states.
    button->LoadBitmaps(page, first, first + 1, first + 2, first + 3, place.width, place.height);
    button->move(place.x, place.y);
    // A second place with the same id replaces the map entry; the earlier button stays on the page
    // but can no longer be reached by id.
    buttons[place.id] = button;
    // The lambda copies onClick and the id, so the caller's function object need not outlive this
    // call.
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

CPageHoverHelp::CPageHoverHelp(QWidget* page, const QRect& strip)
    : m_page(page), m_strip(strip), m_balloon(new CBalloonTip(page)) {}

void CPageHoverHelp::Show(int id, const QWidget* control, const HoverHelp* help) {
  // A repeated id returns before any repaint. Clear puts m_lastId back to 0 so the next Show goes
  // through.
  if (id == m_lastId) return;
  m_lastId = id;
  if (help == nullptr || control == nullptr) {
    m_text.clear();
    m_balloon->hide();
  } else {
    // The balloon's top-left corner is placed at the control's bottom-left corner, in screen
    // coordinates.
    m_balloon->move(control->mapToGlobal(QPoint(0, control->height())));
    m_balloon->SetText(QString::fromUtf8(help->caption));
    m_balloon->Show();
    m_text = QString::fromUtf8(help->description);
  }
  m_page->update(m_strip);
}

void CPageHoverHelp::Clear(const std::map<int, CSkinHoverButton*>& buttons) {
  if (m_lastId == 0) return;
  m_balloon->hide();
  m_text.clear();
  m_lastId = 0;
  // Every button goes back to its normal picture, not only the one that was hovered.
  for (const auto& [id, button] : buttons) button->SetState(kSkinNormal);
  m_page->update(m_strip);
}

void PaintProgramHelpSpot(QPainter& painter, const QRect& spot) {
  painter.setPen(QColor(0x24, 0x3C, 0x58));
  painter.setBrush(Qt::white);
  // Shrinking the rectangle by one pixel keeps the ellipse's outline inside spot.
  painter.drawEllipse(spot.adjusted(0, 0, -1, -1));
  painter.drawText(spot, Qt::AlignCenter, QStringLiteral("?"));
}

void PaintHelpStrip(QPainter& painter, const QRect& strip, const QString& text) {
  painter.fillRect(strip, Qt::white);
  QFont helpFont(QString::fromUtf8(KoreanFontFamily()));
  helpFont.setPixelSize(12);
  painter.setFont(helpFont);
  painter.setPen(Qt::black);
  // The text box starts 1 pixel right of and 7 pixels below the strip's corner and is 20 pixels
  // high. Its width, right minus left minus 1, is two less than strip.width(), because QRect's
  // right() is inclusive.
  painter.drawText(QRect(strip.left() + 1, strip.top() + 7, strip.right() - strip.left() - 1, 20),
                   Qt::AlignLeft | Qt::AlignTop, text);
}
