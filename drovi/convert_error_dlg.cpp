/*
 * Builds the conversion error dialog: a word-wrapped message at least 340 pixels wide and a single
 * default OK button whose accept role closes the dialog through accept.
 */
#include "drovi/convert_error_dlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/korean_ui_font.h"

CConvertErrorDlg::CConvertErrorDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromUtf8(kConvertErrorTitle));
  setFont(KoreanUiFont());
  auto* layout = new QVBoxLayout(this);
  auto* text = new QLabel(QString::fromUtf8(kConvertErrorText), this);
  text->setWordWrap(true);
  text->setMinimumWidth(340);
  layout->addWidget(text);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(QString::fromUtf8("확인"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("ok"));
  ok->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
}
