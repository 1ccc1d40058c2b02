/*
 * Builds the section dialog: start and end fields in seconds, a sync row with a block count and a
 * later or earlier choice, and the dialog buttons. accept parses both fields, checks them against
 * the total given at construction, and only when both pass stores start, end, blocks and direction
 * and closes. On any failure a box explains it, and the dialog stays open with its stored values
 * untouched.
 */
#include "drovi/pages/movie_record/section_dlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

#include "drovi/pages/movie_record/section_check.h"
#include "platform/message_box.h"
#include "widgets/korean_ui_font.h"
#include "widgets/dialog_buttons.h"

namespace {

// 15 significant digits, so the shown number reads back as the same value; e.g. 0.25 shows as
// "0.25" and 12 as "12".
QString SecondsText(double seconds) { return QString::number(seconds, 'g', 15); }

QLabel* Label(const char* text, QWidget* parent) { return new QLabel(QString::fromUtf8(text), parent); }

}  // namespace

CSectionDlg::CSectionDlg(double start, double end, double total, QWidget* parent)
    : QDialog(parent), m_start(start), m_end(end), m_total(total) {
  setWindowTitle(QString::fromUtf8(kSectionTitle));
  setFont(KoreanUiFont());
  auto* layout = new QVBoxLayout(this);

  // Only numbers can be typed: an optional minus, digits, one point.
  auto* validator = new QRegularExpressionValidator(QRegularExpression(QStringLiteral(R"(-?\d*\.?\d*)")), this);
  auto* times = new QGridLayout;
  m_startEdit = new QLineEdit(SecondsText(start), this);
  m_startEdit->setObjectName(QStringLiteral("edit1189"));
  m_endEdit = new QLineEdit(SecondsText(end), this);
  m_endEdit->setObjectName(QStringLiteral("edit1190"));
  int row = 0;
  for (auto [label, edit] : {std::pair{"시작시간", m_startEdit}, std::pair{"종료시간", m_endEdit}}) {
    // One validator serves both edits; its pattern also lets "", "-" and "." through, which
    // ParseSeconds then refuses.
    edit->setValidator(validator);
    times->addWidget(Label(label, this), row, 0);
    times->addWidget(edit, row, 1);
    times->addWidget(Label("초", this), row, 2);
    ++row;
  }
  times->addWidget(Label("소수도 가능 합니다.", this), row, 1, 1, 2);
  layout->addLayout(times);

  auto* sync = new QGroupBox(QString::fromUtf8("동기화"), this);
  auto* syncLayout = new QVBoxLayout(sync);
  auto* syncRow = new QHBoxLayout;
  syncRow->addWidget(Label("음성이 영상보다", this));
  syncLayout->addLayout(syncRow);
  layout->addWidget(sync);

  m_blockSpin = new QSpinBox(this);
  m_blockSpin->setObjectName(QStringLiteral("edit1196"));
  m_blockSpin->setRange(0, kSectionMaxBlocks);
  m_blockSpin->setValue(m_blocks);
  auto* later = new QRadioButton(QString::fromUtf8("늦게"), this);
  later->setObjectName(QStringLiteral("radio1194"));
  auto* earlier = new QRadioButton(QString::fromUtf8("빠르게"), this);
  earlier->setObjectName(QStringLiteral("radio1195"));
  m_later = later;
  m_earlier = earlier;
  syncRow->addWidget(m_blockSpin);
  syncRow->addWidget(Label("블록", this));
  syncRow->addWidget(later);
  syncRow->addWidget(earlier);
  syncRow->addWidget(Label("설정함", this));
  syncRow->addStretch();
  auto* note = new QLabel(QString::fromUtf8(kSectionNote), sync);
  note->setWordWrap(true);
  note->setMinimumWidth(360);
  syncLayout->addWidget(note);

  AddDialogButtons(this, layout);
}

void CSectionDlg::SetBlocks(int blocks) {
  m_blockSpin->setValue(blocks);
  // Read back from the spin box, so a value outside 0 to kSectionMaxBlocks is stored as the spin
  // box clamped it.
  m_blocks = m_blockSpin->value();
}

void CSectionDlg::accept() {
  const std::optional<double> start = ParseSeconds(m_startEdit->text().toStdString());
  const std::optional<double> end = ParseSeconds(m_endEdit->text().toStdString());
  if (!start || !end) {
    ShowMessageBox(kSectionNotANumber, kSectionErrorTitle);
    (start ? m_endEdit : m_startEdit)->setFocus();
    return;
  }
  // The start-after-end check runs first, so start 5, end 3, total 2 reports only that message.
  if (const char* error = SectionError(*start, *end, m_total)) {
    ShowMessageBox(error, kSectionErrorTitle);
    return;
  }
  m_start = *start;
  m_end = *end;
  m_blocks = m_blockSpin->value();
  // With neither radio checked, m_direction stays as it was; the two share a parent and are
  // auto-exclusive, so at most one applies.
  if (m_later->isChecked()) m_direction = 1;
  if (m_earlier->isChecked()) m_direction = -1;
  QDialog::accept();
}
