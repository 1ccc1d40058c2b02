/*
 * Builds a fixed message dialog in the Korean UI font. It has a word-wrapped explanation at least
 * 340 pixels wide and a single OK button.
 */
#include "drovi/pages/movie_record/convert_error_dlg.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/korean_ui_font.h"
#include "widgets/dialog_buttons.h"

CConvertErrorDlg::CConvertErrorDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromUtf8(kConvertErrorTitle));
  setFont(KoreanUiFont());
  auto* layout = new QVBoxLayout(this);
  auto* text = new QLabel(QString::fromUtf8(kConvertErrorText), this);
  text->setWordWrap(true);
  text->setMinimumWidth(340);
  layout->addWidget(text);
  AddDialogButtons(this, layout, EDialogButtons::kOk);
}
