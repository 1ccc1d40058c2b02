/*
 * A frame-rate dialog: wrapped text, an edit that starts with the default rate, a note, and OK and
 * Cancel. accept parses the edit and stores both the rate and the period; reject resets only the
 * period.
 */
#include "drovi/pages/movie_record/frame_rate_dlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "drovi/pages/movie_record/frame_rate_text.h"
#include "widgets/korean_ui_font.h"
#include "widgets/dialog_buttons.h"

CFrameRateDlg::CFrameRateDlg(QWidget* parent)
    : QDialog(parent), m_framesPerSecond(kDefaultFramesPerSecond), m_periodUs(kDefaultFramePeriodUs) {
  setWindowTitle(QString::fromUtf8(kFrameRateTitle));
  setFont(KoreanUiFont());
  auto* layout = new QVBoxLayout(this);
  auto* text = new QLabel(QString::fromUtf8(kFrameRateText), this);
  text->setWordWrap(true);
  text->setMinimumWidth(320);
  layout->addWidget(text);

  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QString::fromUtf8(kFrameRateLabel), this));
  m_edit = new QLineEdit(QString::number(m_framesPerSecond), this);
  m_edit->setObjectName(QStringLiteral("edit1197"));
  m_edit->setMaximumWidth(80);
  row->addWidget(m_edit);
  row->addStretch();
  layout->addLayout(row);

  auto* note = new QLabel(QString::fromUtf8(kFrameRateNote), this);
  note->setWordWrap(true);
  layout->addWidget(note);

  AddDialogButtons(this, layout);
}

void CFrameRateDlg::accept() {
  // Any text gives a result, because unusable input falls back to the defaults, so OK always
  // closes the dialog.
  const FrameRateChoice choice = FrameRateFromText(m_edit->text().toStdString());
  m_framesPerSecond = choice.framesPerSecond;
  m_periodUs = choice.periodUs;
  QDialog::accept();
}

void CFrameRateDlg::reject() {
  // Only the period is reset; FramesPerSecond keeps whatever it held.
  m_periodUs = kDefaultFramePeriodUs;
  QDialog::reject();
}
