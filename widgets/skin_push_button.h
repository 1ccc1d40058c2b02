#pragma once
// A plain push button with the page's identifier as its object name; the
// whiteboard's tool buttons. It draws and handles the mouse as any button.
#include <QPushButton>
#include <QString>

class CSkinPushButton : public QPushButton {
 public:
  explicit CSkinPushButton(int id, const QString& text = {}, QWidget* parent = nullptr)
      : QPushButton(text, parent), m_id(id) {
    setObjectName(QString::number(id));
  }
  int Id() const { return m_id; }

 private:
  int m_id;
};
