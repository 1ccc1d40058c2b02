// DroviTong: the timeline movie editor.
#include <QApplication>
#include <QTranslator>

#include <string>
#include <vector>

#include "drovitong/drovitong_app.h"
#include "platform/fonts.h"
#include "platform/temporary_files.h"
#include "widgets/qt_file_dialog.h"
#include "platform/qt_korean_translations.h"
#include "widgets/qt_message_box.h"
#include "widgets/skin_bitmaps.h"

// Temporary-file removal on signals is set up before the QApplication exists, and the message box,
// file dialog and translations are installed before any window is made. The translations result is
// held in a local for main's whole run.
int main(int argc, char** argv) {
  RemoveTemporariesOnSignals();
  QApplication app(argc, argv);
  InstallKoreanFontSubstitutes();
  InstallQtMessageBox();
  InstallQtFileDialog();
  const auto translations = InstallQtKoreanTranslations();
  SetSkinProgram(ESkinProgram::kDroviTong);

  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  CDroviTongApp tong;
  // A false InitInstance ends the program with status 0 without entering the event loop.
  if (!tong.InitInstance(args)) return 0;
  return app.exec();
}
