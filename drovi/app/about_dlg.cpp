/*
 * Builds the About dialog: a label showing kMainWindowTitle, then an OK row that AddDialogButtons
 * adds to the layout.
 */
#include "drovi/app/about_dlg.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "drovi/app/main_dlg.h"
#include "widgets/dialog_buttons.h"

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromUtf8("Orvanta 정보"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QString::fromUtf8(kMainWindowTitle), this));
  AddDialogButtons(this, layout, EDialogButtons::kOk);
}
