/*
 * Builds the movement dialog and converts its duration between frames and seconds. The constructor
 * fills the fields from the caller's MoveInfo and opens in frames. Each radio click goes through
 * SwitchUnit, which rewrites the duration spin. accept checks the duration before closing, and
 * AskMoveInfo copies Info back only when the dialog was accepted.
 */
#include "drovitong/dialogs/move_info_dlg.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "drovitong/dialogs/dialog_fields.h"
#include "platform/message_box.h"
#include "widgets/dialog_buttons.h"
#include "widgets/korean_ui_font.h"

// Integer division drops the remainder: 59 frames at 30 a second become 1 s.
int MoveSecondsFromFrames(int frames, int fps) { return fps > 0 ? frames / fps : frames; }

// 4 s at 25 a second become 100 frames; a product above the spin's 10000 is held there by the spin
// box.
int MoveFramesFromSeconds(int seconds, int fps) { return fps > 0 ? seconds * fps : seconds; }

CMoveInfoDlg::CMoveInfoDlg(const MoveInfo& info, int fps, QWidget* parent) : QDialog(parent), m_fps(fps) {
  setWindowTitle(QString::fromUtf8(kTitle));
  setFont(KoreanUiFont());
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  m_x = MakeSpinField(this, 1002, -kPlaceLimit, kPlaceLimit, info.x);
  m_y = MakeSpinField(this, 1003, -kPlaceLimit, kPlaceLimit, info.y);
  m_duration = MakeSpinField(this, 1004, 0, kMaxDuration, info.duration);
  m_secondsRadio = new QRadioButton(QStringLiteral("초"), this);
  m_secondsRadio->setObjectName(QStringLiteral("radio1038"));
  m_framesRadio = new QRadioButton(QStringLiteral("프레임"), this);
  m_framesRadio->setObjectName(QStringLiteral("radio1039"));
  m_framesRadio->setChecked(true);
  connect(m_secondsRadio, &QRadioButton::clicked, this, [this] { SwitchUnit(true); });
  connect(m_framesRadio, &QRadioButton::clicked, this, [this] { SwitchUnit(false); });
  auto* units = new QHBoxLayout;
  units->addWidget(m_secondsRadio);
  units->addWidget(m_framesRadio);
  form->addRow(QStringLiteral("도착 X"), m_x);
  form->addRow(QStringLiteral("도착 Y"), m_y);
  form->addRow(QStringLiteral("이동 시간"), m_duration);
  form->addRow(QStringLiteral("단위"), units);
  layout->addLayout(form);
  AddDialogButtons(this, layout);
}

void CMoveInfoDlg::SwitchUnit(bool seconds) {
  // A click on the radio already in force returns here; otherwise the value would be converted a
  // second time.
  if (seconds == m_seconds) return;
  m_seconds = seconds;
  const int value = m_duration->value();
  m_duration->setValue(seconds ? MoveSecondsFromFrames(value, m_fps) : MoveFramesFromSeconds(value, m_fps));
}

MoveInfo CMoveInfoDlg::Info() const { return {m_x->value(), m_y->value(), m_duration->value(), m_seconds}; }

void CMoveInfoDlg::accept() {
  // The dialog stays open after the message, so the duration can be corrected.
  if (m_duration->value() <= 0) {
    ShowMessageBox(kZeroDurationText);
    return;
  }
  QDialog::accept();
}

bool AskMoveInfo(MoveInfo& info, int fps, QWidget* parent) {
  CMoveInfoDlg dialog(info, fps, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  info = dialog.Info();
  return true;
}
