#pragma once
// Shows the suite's message boxes as Qt dialogs. The programs install it at start.
void InstallQtMessageBox();
