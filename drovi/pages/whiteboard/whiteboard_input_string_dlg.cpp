/*
 * Runs a modal dialog with one multi-line edit and a button that accepts it; Ask builds the
 * dialog, blocks in exec and reads the edit's plain text only once the dialog was accepted.
 */
#include "drovi/pages/whiteboard/whiteboard_input_string_dlg.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

CInputStringDlg::CInputStringDlg(QWidget* parent) : QDialog(parent), m_edit(new QPlainTextEdit(this)) {
  setWindowTitle(QStringLiteral("입력문자열"));
  m_edit->setObjectName(QStringLiteral("text"));
  auto* ok = new QPushButton(QStringLiteral("확인"), this);
  ok->setObjectName(QStringLiteral("ok"));
  // The button is not the dialog's default button, so the dialog is accepted through its clicked
  // signal, which is connected to accept below.
  ok->setDefault(false);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_edit);
  layout->addWidget(ok);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  resize(260, 140);
}

std::string CInputStringDlg::Text() const { return m_edit->toPlainText().toStdString(); }

std::optional<std::string> CInputStringDlg::Ask(QWidget* parent) {
  CInputStringDlg dialog(parent);
  // Any result other than Accepted, such as Escape or closing the window, gives nullopt even when
  // text was typed.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Text();
}
