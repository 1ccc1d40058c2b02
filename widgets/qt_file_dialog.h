#pragma once
// Shows the suite's file, colour and font dialogs as Qt dialogs with Korean
// labels. The
// programs install it at start, beside the message box.
#include <QString>
#include <QStringList>

#include "platform/file_dialog.h"

void InstallQtFileDialog();

// The request's filters in Qt's form: one entry a filter, its description as
// shown and its patterns matching either letter case.
QStringList QtNameFilters(const FileDialogRequest& request);
