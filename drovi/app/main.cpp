// Drovi: lecture and movie recording, movie-list editing.
#include <QApplication>
#include <QTranslator>
#include <QStringList>

#include <string>
#include <vector>

#include "drovi/app/drovi_app.h"
#include "platform/fonts.h"
#include "platform/temporary_files.h"
#include "widgets/qt_file_dialog.h"
#include "platform/qt_korean_translations.h"
#include "widgets/qt_message_box.h"

int main(int argc, char** argv) {
  // Installed before anything else is set up, so temporaries are removed on a signal from the very
  // start.
  RemoveTemporariesOnSignals();
  QApplication qtApp(argc, argv);
  InstallKoreanFontSubstitutes();
  InstallQtMessageBox();
  InstallQtFileDialog();
  const auto translations = InstallQtKoreanTranslations();

  std::vector<std::string> args;
  const QStringList arguments = QCoreApplication::arguments();
  // Index 0 is the program's own path and is skipped, matching the args that InitInstance expects.
  for (qsizetype i = 1; i < arguments.size(); ++i) args.push_back(arguments[i].toStdString());

  // The object lives on main's stack, so Instance() stays valid until main returns.
  CDroviApp app;
  return app.InitInstance(args);
}
