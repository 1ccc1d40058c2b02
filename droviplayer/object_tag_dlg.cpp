/*
 * Builds the tag dialog: a modal box with the one-line tag in an edit, a note below it and a
 * default OK button. The button's handler copies the whole tag before accepting.
 */
#include "droviplayer/object_tag_dlg.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "droviplayer/object_tag_text.h"

CObjectTagDlg::CObjectTagDlg(QWidget* parent, const PlayerProperties& properties)
    : QDialog(parent), m_edit(new QLineEdit(this)) {
  setWindowTitle(QString::fromUtf8(".HTML 태크 복사하기"));
  setModal(true);
  m_edit->setObjectName(QStringLiteral("edit201"));
  m_edit->setText(QString::fromStdString(ObjectTagText(properties)));
  // Shows the long line from its start rather than scrolled to its end.
  m_edit->setCursorPosition(0);

  auto* note = new QLabel(
      QString::fromUtf8("위 코드를 웹 페이지에 복사 하시면 해당 컨텐트를 삽입 할수가 있습니다."), this);
  auto* ok = new QPushButton(QString::fromUtf8("확인"), this);
  ok->setObjectName(QStringLiteral("ok"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &CObjectTagDlg::OnOk);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_edit);
  layout->addWidget(note);
  layout->addWidget(ok, 0, Qt::AlignRight);
  setMinimumWidth(480);
}

CObjectTagDlg::~CObjectTagDlg() = default;

void CObjectTagDlg::OnOk() {
  m_edit->selectAll();
  m_edit->end(true);  // keeps the selection and scrolls to the caret
  // What is copied is the selected text, which is the whole tag after selectAll. With no clipboard
  // the dialog still closes.
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(m_edit->selectedText());
  accept();
}
