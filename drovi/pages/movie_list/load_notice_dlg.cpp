/*
 * Shows the load notice: a titled dialog of word-wrapped notice lines, a check box and an OK
 * button. accept copies the check box into m_dontShowAgain before closing, so a dialog closed any
 * other way leaves it at 0.
 */
#include "drovi/pages/movie_list/load_notice_dlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

#include "widgets/dialog_buttons.h"
#include "widgets/korean_ui_font.h"

CLoadNoticeDlg::CLoadNoticeDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromUtf8(kLoadNoticeTitle));
  setFont(KoreanUiFont());
  auto* layout = new QVBoxLayout(this);
  for (const char* text : kLoadNoticeTexts) {
    auto* label = new QLabel(QString::fromUtf8(text), this);
    label->setWordWrap(true);
    label->setMinimumWidth(380);
    layout->addWidget(label);
  }
  m_check = new QCheckBox(QString::fromUtf8(kLoadNoticeCheckText), this);
  m_check->setObjectName(QStringLiteral("1028"));
  layout->addWidget(m_check);
  AddDialogButtons(this, layout, EDialogButtons::kOk);
}

void CLoadNoticeDlg::accept() {
  // The box is read here, just before the base class closes the dialog with Accepted.
  m_dontShowAgain = m_check->isChecked() ? 1 : 0;
  QDialog::accept();
}
