#pragma once
// Answers a modal dialog that a test's code is about to run: once the dialog
// is up, presses its button of the given object name. The title of the
// dialog answered is stored in *title when given.
#include <string>

void PressButtonWhenModal(const char* buttonName, std::string* title = nullptr);
