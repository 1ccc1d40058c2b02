/*
 * Builds the picture block load dialog from the caller's request: a path edit with a picker
 * button, a frame-rate spin ranged kMinFps–kMaxFps, and the dialog buttons. Request reads both
 * fields back. AskBlockLoad runs the dialog modally and writes the request only on acceptance, so
 * a cancelled dialog leaves the caller's values unchanged.
 */
#include "drovitong/dialogs/block_load_dlg.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "drovitong/dialogs/dialog_fields.h"
#include "drovitong/tong_folders.h"
#include "platform/file_dialog.h"
#include "widgets/dialog_buttons.h"
#include "widgets/korean_ui_font.h"

CBlockLoadDlg::CBlockLoadDlg(BlockLoadRequest request, WorkFolders& folders, QWidget* parent)
    : QDialog(parent), m_folders(folders) {
  setWindowTitle(QString::fromUtf8(kTitle));
  setFont(KoreanUiFont());
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  auto* pathRow = new QHBoxLayout;
  m_path = MakeEditField(this, 1006, QString::fromStdString(request.path));
  m_path->setMinimumWidth(320);
  auto* pick = MakeButtonField(this, 1054, QStringLiteral("찾기..."));
  connect(pick, &QPushButton::clicked, this, [this] { Pick(); });
  pathRow->addWidget(m_path, 1);
  pathRow->addWidget(pick);
  m_fps = MakeSpinField(this, 1002, kMinFps, kMaxFps, request.fps);
  form->addRow(QStringLiteral("그림블록"), pathRow);
  form->addRow(QStringLiteral("초당 프레임수"), m_fps);
  layout->addLayout(form);
  AddDialogButtons(this, layout);
}

// The path is returned as typed, with no check that the file exists.
BlockLoadRequest CBlockLoadDlg::Request() const { return {m_path->text().toStdString(), m_fps->value()}; }

// A file that is picked replaces the edit text, and its folder is recorded in m_folders as the
// picture folder. A cancelled picker changes neither.
void CBlockLoadDlg::Pick() {
  FileDialogRequest request;
  request.filter = kFilter;
  request.defaultExtension = "pbl";
  request.fileName = "*.pbl";
  request.folder = m_folders.imgdata;
  const auto path = ShowFileDialog(request);
  if (!path) return;
  m_path->setText(QString::fromStdString(*path));
  RememberTongFolder(m_folders, *path, kTongPictureFolder);
}

bool AskBlockLoad(BlockLoadRequest& request, WorkFolders& folders, QWidget* parent) {
  CBlockLoadDlg dialog(request, folders, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  request = dialog.Request();
  return true;
}
