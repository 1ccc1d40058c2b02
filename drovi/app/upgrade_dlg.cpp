/*
 * Builds the new-version dialog: two wrapped texts and two buttons in one box, and runs it
 * modally. The default "upgrade" button accepts and the "close" button rejects. The named buttons
 * let tests find them by object name.
 */
#include "drovi/app/upgrade_dlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/message_box.h"

CUpgradeDlg::CUpgradeDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromUtf8(kUpgradeTitle));
  auto* layout = new QVBoxLayout(this);
  for (const char* text : {kUpgradeText1, kUpgradeText2}) {
    auto* label = new QLabel(QString::fromUtf8(text), this);
    label->setWordWrap(true);
    layout->addWidget(label);
  }
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* upgrade =
      buttons->addButton(QString::fromUtf8(kUpgradeButton), QDialogButtonBox::AcceptRole);
  upgrade->setObjectName(QStringLiteral("upgrade"));
  upgrade->setDefault(true);
  QPushButton* close =
      buttons->addButton(QString::fromUtf8(kUpgradeCloseButton), QDialogButtonBox::RejectRole);
  close->setObjectName(QStringLiteral("close"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

// Maps the dialog's result to IDOK or IDCANCEL, the values CheckForUpdate compares against;
// closing the window any other way also gives IDCANCEL.
int RunUpgradeDialog() {
  CUpgradeDlg dialog;
  return dialog.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}
