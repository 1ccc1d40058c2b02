// Drovi: lecture and movie recording, movie-list editing.
#include <QApplication>
#include <QTabWidget>

#include "platform/fonts.h"
#include "widgets/qt_message_box.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Installed before the window is created.
  InstallKoreanFontSubstitutes();
  InstallQtMessageBox();

  // A bare tab window with two empty pages. QTabWidget takes ownership of each page widget, so
  // none is deleted here.
  QTabWidget window;
  window.setWindowTitle(QString::fromUtf8("Orvanta 동영상 편집기"));
  window.addTab(new QWidget, QString::fromUtf8("영화만들기"));
  window.addTab(new QWidget, QString::fromUtf8("영화편집하기"));
  window.resize(800, 600);
  window.show();
  return app.exec();
}
