/*
 * Builds the size dialog, with spin boxes for width and height, and on OK keeps the typed size
 * after passing it through EvenRecordingSize. Width and Height return the constructor's values
 * until OK succeeds, so a cancelled dialog reports the size it was given.
 */
#include "drovi/pages/movie_record/screen_size_dlg.h"

#include <QFormLayout>
#include <QSpinBox>
#include <QVBoxLayout>

#include "media/recording_size.h"
#include "widgets/dialog_buttons.h"
#include "widgets/korean_ui_font.h"

namespace {

QSpinBox* SizeSpin(const char* name, int value, QWidget* parent) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(QString::fromLatin1(name));
  spin->setRange(0, kScreenSizeMax);
  spin->setValue(value);
  return spin;
}

}  // namespace

CScreenSizeDlg::CScreenSizeDlg(int width, int height, QWidget* parent)
    : QDialog(parent), m_width(width), m_height(height) {
  setWindowTitle(QString::fromUtf8(kScreenSizeTitle));
  setFont(KoreanUiFont());
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  m_widthSpin = SizeSpin("edit1158", width, this);
  m_heightSpin = SizeSpin("edit1159", height, this);
  form->addRow(QString::fromUtf8("가로"), m_widthSpin);
  form->addRow(QString::fromUtf8("세로"), m_heightSpin);
  layout->addLayout(form);

  AddDialogButtons(this, layout);
}

void CScreenSizeDlg::accept() {
  // What was typed but not yet taken by the spin boxes counts too.
  m_widthSpin->interpretText();
  m_heightSpin->interpretText();
  // Both values go through EvenRecordingSize before being kept, so Width and Height after OK can
  // differ from what the boxes showed.
  const RecordingSize size = EvenRecordingSize(m_widthSpin->value(), m_heightSpin->value());
  m_width = size.width;
  m_height = size.height;
  QDialog::accept();
}
