/*
 * Dialog that shows a just-made sound file's path in a read-only edit, next to a rename button.
 * Rename opens a save dialog seeded with the file's current name and folder. It passes the choice
 * to RenameMadeQvo and shows the path that call returns.
 */
#include "drovitong/dialogs/sound_made_dlg.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "drovitong/dialogs/dialog_fields.h"
#include "drovitong/timeline/qvo_maker.h"
#include "platform/file_dialog.h"
#include "platform/paths.h"
#include "widgets/dialog_buttons.h"
#include "widgets/korean_ui_font.h"

CSoundMadeDlg::CSoundMadeDlg(const std::string& path, QWidget* parent) : QDialog(parent), m_path(path) {
  setWindowTitle(QString::fromUtf8(kTitle));
  setFont(KoreanUiFont());
  auto* layout = new QVBoxLayout(this);
  m_edit = MakeEditField(this, 1006, QString::fromStdString(path));
  // Read-only, so the shown path changes only through Rename.
  m_edit->setReadOnly(true);
  m_edit->setMinimumWidth(360);
  auto* rename = MakeButtonField(this, 1057, QStringLiteral("이름바꾸기"));
  connect(rename, &QPushButton::clicked, this, [this] { Rename(); });
  auto* row = new QHBoxLayout;
  row->addWidget(m_edit, 1);
  row->addWidget(rename);
  layout->addLayout(row);
  AddDialogButtons(this, layout, EDialogButtons::kOk);
}

void CSoundMadeDlg::Rename() {
  FileDialogRequest request;
  request.save = true;
  request.filter = kFilter;
  request.defaultExtension = "qvo";
  request.fileName = paths::FileNameOf(m_path);
  request.folder = paths::FolderOf(m_path);
  const auto chosen = ShowFileDialog(request);
  // Cancelling the file dialog leaves m_path and the edit untouched.
  if (!chosen) return;
  // m_path takes whatever RenameMadeQvo returns, so Path() gives the caller the location after the
  // rename attempt.
  m_path = RenameMadeQvo(m_path, *chosen);
  m_edit->setText(QString::fromStdString(m_path));
}
