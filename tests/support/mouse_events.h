#pragma once
// Mouse moves and leaves delivered straight to a widget. QTest moves the
// cursor for a move with no button held, which reaches a widget only through
// the window system; these reach it as they are.
#include <QPoint>
#include <Qt>

class QWidget;

void SendMouseMove(QWidget* widget, QPoint pos, Qt::MouseButtons held = Qt::NoButton);
void SendMouseLeave(QWidget* widget);
