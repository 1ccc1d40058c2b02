/*
 * Shows two spins for a new block's width and height, each ranged kMinSide–kMaxSide, plus the
 * dialog buttons.
 */
#include "drovitong/dialogs/block_size_dlg.h"

#include <QFormLayout>
#include <QSpinBox>
#include <QVBoxLayout>

#include "drovitong/dialogs/dialog_fields.h"
#include "widgets/dialog_buttons.h"
#include "widgets/korean_ui_font.h"

CBlockSizeDlg::CBlockSizeDlg(BlockSize size, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromUtf8(kTitle));
  setFont(KoreanUiFont());
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  m_width = MakeSpinField(this, 1002, kMinSide, kMaxSide, size.width);
  m_height = MakeSpinField(this, 1003, kMinSide, kMaxSide, size.height);
  form->addRow(QStringLiteral("가로"), m_width);
  form->addRow(QStringLiteral("세로"), m_height);
  layout->addLayout(form);
  AddDialogButtons(this, layout);
}

// Both values come from the spins, so they always lie within the spins' range.
BlockSize CBlockSizeDlg::Size() const { return {m_width->value(), m_height->value()}; }

// Cancel returns false and leaves size as it was.
bool AskBlockSize(BlockSize& size, QWidget* parent) {
  CBlockSizeDlg dialog(size, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  size = dialog.Size();
  return true;
}
