#pragma once
// The fields DroviTong's small value dialogs are built from, each with the
// control's number in its object name so that tests and callers find it.
#include <QString>

class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;

// A spin box "spin<id>" held to low … high, showing value clamped to them.
QSpinBox* MakeSpinField(QWidget* parent, int id, int low, int high, int value);
// A line edit "edit<id>".
QLineEdit* MakeEditField(QWidget* parent, int id, const QString& text);
// A push button "button<id>".
QPushButton* MakeButtonField(QWidget* parent, int id, const QString& caption);
