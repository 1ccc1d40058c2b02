/*
 * Creates the spin boxes, line edits and push buttons of the small dialogs. Each is owned by its
 * parent widget and named with a prefix and the control number, so id 1002 gives "spin1002".
 */
#include "drovitong/dialogs/dialog_fields.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>

QSpinBox* MakeSpinField(QWidget* parent, int id, int low, int high, int value) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(QStringLiteral("spin%1").arg(id));
  spin->setRange(low, high);
  // A value outside the range shows as the nearest bound: 5000 in 0 … 2048 becomes 2048.
  spin->setValue(std::clamp(value, low, high));
  return spin;
}

QLineEdit* MakeEditField(QWidget* parent, int id, const QString& text) {
  auto* edit = new QLineEdit(text, parent);
  edit->setObjectName(QStringLiteral("edit%1").arg(id));
  return edit;
}

QPushButton* MakeButtonField(QWidget* parent, int id, const QString& caption) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QStringLiteral("button%1").arg(id));
  return button;
}
