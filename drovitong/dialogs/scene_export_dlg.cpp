/*
 * Builds the scene export dialog and hands its values back. The constructor fills the scene count,
 * the folder and a name stamped from the local time. The picker replaces folder and name from one
 * chosen path. AskSceneExport runs the dialog modally and fills the request only when it is
 * accepted.
 */
#include "drovitong/dialogs/scene_export_dlg.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <ctime>

#include "drovitong/dialogs/dialog_fields.h"
#include "platform/file_dialog.h"
#include "widgets/dialog_buttons.h"
#include "widgets/korean_ui_font.h"

namespace {

// localtime_r fills a local copy; if it fails, the zero-initialised tm is returned.
std::tm LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

}  // namespace

CSceneExportDlg::CSceneExportDlg(const std::string& pictureFolder, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromUtf8(kTitle));
  setFont(KoreanUiFont());
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  m_scenes = MakeSpinField(this, 1002, 0, kMaxScenes, kDefaultScenes);
  m_folder = MakeEditField(this, 1008, QString::fromStdString(pictureFolder));
  // The stamp is taken once, when the dialog is made, not when OK is pressed.
  m_name = MakeEditField(this, 1006, QString::fromStdString(DefaultSceneExportName(LocalNow())));
  m_name->setMinimumWidth(320);
  auto* nameRow = new QHBoxLayout;
  auto* pick = MakeButtonField(this, 1042, QStringLiteral("찾기..."));
  connect(pick, &QPushButton::clicked, this, [this] { Pick(); });
  nameRow->addWidget(m_name, 1);
  nameRow->addWidget(pick);
  form->addRow(QStringLiteral("내보낼 장면수"), m_scenes);
  form->addRow(QStringLiteral("폴더"), m_folder);
  form->addRow(QStringLiteral("파일 이름"), nameRow);
  layout->addLayout(form);
  AddDialogButtons(this, layout);
}

SceneExportRequest CSceneExportDlg::Request() const {
  return {m_scenes->value(), {m_folder->text().toStdString(), m_name->text().toStdString()}};
}

void CSceneExportDlg::Pick() {
  FileDialogRequest request;
  request.save = true;
  request.filter = kFilter;
  request.defaultExtension = "bmp";
  request.fileName = "*.bmp";
  // The save dialog starts in whatever folder the edit holds now, whether or not the user has
  // edited it.
  request.folder = m_folder->text().toStdString();
  const auto path = ShowFileDialog(request);
  if (!path) return;
  // The chosen path is split into folder and name, and both edits are overwritten.
  const SceneExportPlace place = SplitSceneExportPath(*path);
  m_folder->setText(QString::fromStdString(place.folder));
  m_name->setText(QString::fromStdString(place.name));
}

bool AskSceneExport(SceneExportRequest& request, const std::string& pictureFolder, QWidget* parent) {
  CSceneExportDlg dialog(pictureFolder, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  request = dialog.Request();
  return true;
}
