/*
 * Holds the sound-sync arithmetic and its dialog. Values are clamped to [0, kSoundSyncMax], parsed
 * with a fallback to the previous value, and shown with 15 significant digits. The dialog keeps
 * the last good value in m_value. Value re-parses the edit against it, and the two buttons step
 * from that parsed value.
 */
#include "drovitong/dialogs/sound_sync_dlg.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "drovitong/dialogs/dialog_fields.h"
#include "widgets/dialog_buttons.h"
#include "widgets/korean_ui_font.h"

double ClampSoundSync(double value) {
  // std::clamp returns NaN unchanged, so non-finite input is mapped to 0 first; infinities also
  // land at 0.
  if (!std::isfinite(value)) return 0.0;
  return std::clamp(value, 0.0, kSoundSyncMax);
}

double ParseSoundSync(const QString& text, double previous) {
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(value)) return previous;
  return ClampSoundSync(value);
}

QString FormatSoundSync(double value) { return QString::number(value, 'g', 15); }

CSoundSyncDlg::CSoundSyncDlg(double value, QWidget* parent) : QDialog(parent), m_value(ClampSoundSync(value)) {
  setWindowTitle(QString::fromUtf8(kTitle));
  setFont(KoreanUiFont());
  auto* layout = new QVBoxLayout(this);
  m_edit = MakeEditField(this, 1075, FormatSoundSync(m_value));
  auto* later = MakeButtonField(this, 1076, QStringLiteral("음성을 늦게"));
  auto* earlier = MakeButtonField(this, 1077, QStringLiteral("빠르게"));
  connect(later, &QPushButton::clicked, this, [this] { Step(kSoundSyncStep); });
  connect(earlier, &QPushButton::clicked, this, [this] { Step(-kSoundSyncStep); });
  auto* row = new QHBoxLayout;
  row->addWidget(m_edit, 1);
  row->addWidget(later);
  row->addWidget(earlier);
  layout->addLayout(row);
  AddDialogButtons(this, layout);
}

double CSoundSyncDlg::Value() const { return ParseSoundSync(m_edit->text(), m_value); }

void CSoundSyncDlg::Step(double delta) {
  // Steps from the edit's text, so a typed value counts: typed 0.5 then "later" gives 0.501, while
  // 0.999 then "later" stays 0.999.
  m_value = ClampSoundSync(Value() + delta);
  m_edit->setText(FormatSoundSync(m_value));
}

bool AskSoundSync(double& value, QWidget* parent) {
  CSoundSyncDlg dialog(value, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  // A non-number in the edit yields the last stepped or initial value.
  value = dialog.Value();
  return true;
}
