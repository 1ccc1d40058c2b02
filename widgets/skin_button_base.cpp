/*
 * Holds what every skinned button needs. LoadPictures stores the owner and size and fetches the
 * pictures. paintEvent draws the one the subclass chooses, unscaled. Notify sends the owner a
 * message carrying the button's id. SkinMouseFromEvent turns Qt mouse events into the state
 * tables' messages.
 */
#include "widgets/skin_button_base.h"

#include <QPainter>
#include <QString>

#include "widgets/send_user_message.h"
#include "widgets/skin_bitmaps.h"

// Mouse tracking lets moves without a pressed button reach the event handler, where the hover
// state and hover help come from.
CSkinButtonBase::CSkinButtonBase(int id, QWidget* parent) : QAbstractButton(parent), m_id(id) {
  setObjectName(QString::number(id));
  setMouseTracking(true);
  setFocusPolicy(Qt::NoFocus);
}

void CSkinButtonBase::LoadPictures(QObject* owner, std::initializer_list<int> ids, int width, int height) {
  m_owner = owner;
  m_width = width;
  m_height = height;
  m_pictures.clear();
  // Picture(index) reads the pictures in the order the ids are given. A missing id yields a grey
  // picture of width × height.
  for (int id : ids) m_pictures.push_back(SkinBitmap(id, QSize(width, height)));
  resize(width, height);
  update();
}

bool CSkinButtonBase::Notify(int message, std::intptr_t lParam) {
  // sendEvent runs the owner's handler before it returns, and that handler may delete this button.
  // The QPointer is then null, and callers must return without touching any member.
  QPointer<CSkinButtonBase> alive(this);
  SendUserMessage(m_owner, message, m_id, lParam);
  return !alive.isNull();
}

void CSkinButtonBase::Refresh(bool atOnce) {
  if (atOnce)
    repaint();
  else
    update();
}

void CSkinButtonBase::paintEvent(QPaintEvent*) {
  if (m_pictures.empty()) return;
  QPainter painter(this);
  // The source rect cuts the picture to the stored size. A larger picture is cropped, never
  // scaled.
  painter.drawImage(QPoint(0, 0), CurrentPicture(), QRect(0, 0, m_width, m_height));
}

// A double click counts as a press. Any other event that is not a move, such as a release, gives
// an up message. A move ignores the button entirely.
bool SkinMouseFromEvent(QEvent::Type type, Qt::MouseButton button, ESkinMouse* mouse) {
  const bool down = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
  if (type == QEvent::MouseMove) {
    *mouse = ESkinMouse::kMove;
    return true;
  }
  if (button == Qt::LeftButton) {
    *mouse = down ? ESkinMouse::kLeftDown : ESkinMouse::kLeftUp;
    return true;
  }
  if (button == Qt::RightButton) {
    *mouse = down ? ESkinMouse::kRightDown : ESkinMouse::kRightUp;
    return true;
  }
  return false;
}
