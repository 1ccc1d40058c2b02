// DroviTong: the timeline movie editor.
#include <QApplication>
#include <QMainWindow>

#include "platform/fonts.h"
#include "widgets/qt_file_dialog.h"
#include "widgets/qt_message_box.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  InstallKoreanFontSubstitutes();
  InstallQtMessageBox();
  InstallQtFileDialog();

  QMainWindow window;
  window.setWindowTitle(QStringLiteral("DroviTong"));
  window.showMaximized();
  return app.exec();
}
