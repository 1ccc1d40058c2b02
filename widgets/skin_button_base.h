#pragma once
// What the skinned bitmap buttons share: the page's control identifier, the
// owner that gets their notifications, and the state pictures, of which the
// current one is painted as it is (width × height from its origin, no
// scaling, no system look). They follow the mouse without a button held and
// never take the keyboard focus. A click is the ordinary clicked() signal.
#include <QAbstractButton>
#include <QEvent>
#include <QImage>
#include <QPointer>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "widgets/skin_button_states.h"

class CSkinButtonBase : public QAbstractButton {
 public:
  int Id() const { return m_id; }
  int State() const { return m_button.state; }
  QSize sizeHint() const override { return {m_width, m_height}; }

 protected:
  // The object name is the identifier in decimal, so pages and tests find a
  // control by its number.
  CSkinButtonBase(int id, QWidget* parent);

  // Stores owner and size, loads the pictures by id and sizes the control.
  void LoadPictures(QObject* owner, std::initializer_list<int> ids, int width, int height);
  // The picture to paint now.
  virtual QImage CurrentPicture() const = 0;
  const QImage& Picture(int index) const { return m_pictures.at(static_cast<size_t>(index)); }

  // Sends a user message with the identifier as wParam. False when the owner
  // deleted this button while it handled the message.
  bool Notify(int message, std::intptr_t lParam = 0);
  // Repaints now or later, as the class does after a state change.
  void Refresh(bool atOnce);

  void paintEvent(QPaintEvent* event) override;

  SkinButtonState m_button;

 private:
  int m_id;
  int m_width = 0;
  int m_height = 0;
  QPointer<QObject> m_owner;
  std::vector<QImage> m_pictures;
};

// Maps a mouse event to the state tables' messages; false for buttons they
// do not know (middle and extra buttons).
bool SkinMouseFromEvent(QEvent::Type type, Qt::MouseButton button, ESkinMouse* mouse);
