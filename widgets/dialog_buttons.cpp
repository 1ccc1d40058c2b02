/*
 * Appends a button box to the layout whose Korean OK button accepts the dialog and whose optional
 * Cancel button rejects it.
 */
#include "widgets/dialog_buttons.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

void AddDialogButtons(QDialog* dialog, QBoxLayout* layout, EDialogButtons buttons) {
  auto* box = new QDialogButtonBox(dialog);
  QPushButton* ok = box->addButton(QString::fromUtf8("확인"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("ok"));
  ok->setDefault(true);
  QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  // With kOk only the OK button exists and the box's rejected signal is left unconnected.
  if (buttons == EDialogButtons::kOkCancel) {
    QPushButton* cancel = box->addButton(QString::fromUtf8("취소"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancel"));
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  }
  layout->addWidget(box);
}
