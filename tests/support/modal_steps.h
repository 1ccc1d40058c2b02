#pragma once
// Works a modal dialog that a test's code is about to run: once a modal
// dialog is up, calls steps with it (to type, choose, press buttons). The
// steps run once; they end the dialog themselves.
#include <functional>

class QWidget;

void RunWhenModal(std::function<void(QWidget* dialog)> steps);
