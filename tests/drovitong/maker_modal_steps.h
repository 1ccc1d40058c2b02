#pragma once
// Works the first modal dialog of a given class that comes up, passing over
// others (the progress window, the maker itself) until it does.
#include <QWidget>

#include <functional>

#include "tests/support/modal_steps.h"

template <class Dialog>
void WhenModalIs(std::function<void(Dialog&)> steps) {
  RunWhenModal([steps](QWidget* modal) {
    if (auto* dialog = dynamic_cast<Dialog*>(modal)) {
      steps(*dialog);
    } else {
      WhenModalIs<Dialog>(steps);
    }
  });
}
