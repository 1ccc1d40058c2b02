/*
 * Builds the new-project settings dialog from a copy of TongProjectSettings and reads the edited
 * values back. The constructor fills spin boxes, a rate combo and an output path field from the
 * settings. Settings() lays the edited values over the stored copy, so fields the dialog does not
 * show pass through unchanged. The two pickers only rewrite the output field, and
 * AskProjectSettings writes back only on OK.
 */
#include "drovitong/project_info_dlg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <string>

#include "platform/file_dialog.h"
#include "platform/paths.h"
#include "widgets/dialog_buttons.h"
#include "widgets/korean_ui_font.h"

namespace {

constexpr const char* kAviFilter = "AVI Files (*.avi)|*.avi|";

QSpinBox* MakeSpin(QWidget* parent, const char* name, int low, int high, int value) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(QString::fromLatin1(name));
  spin->setRange(low, high);
  // Out-of-range stored values are held to low…high first, so a width of 0 shows as 1 and 2000
  // shows as 1024.
  spin->setValue(std::clamp(value, low, high));
  return spin;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  // Keeps the trailing slash: "/a/b.avi" gives "/a/", and a path with no '/' gives an empty
  // folder.
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::optional<std::string> AskAviPath(const std::string& current, bool confirmOverwrite) {
  FileDialogRequest request;
  request.save = true;
  request.filter = kAviFilter;
  request.defaultExtension = "avi";
  request.fileName = paths::FileNameOf(current);
  request.folder = FolderOf(current);
  request.confirmOverwrite = confirmOverwrite;
  // Always a save dialog; overwrite confirmation is off for the folder picker, whose chosen file
  // name is discarded.
  return ShowFileDialog(request);
}

}  // namespace

CProjectInfoDlg::CProjectInfoDlg(const TongProjectSettings& settings, QWidget* parent)
    : QDialog(parent), m_settings(settings) {
  setWindowTitle(QString::fromUtf8(kTitle));
  setFont(KoreanUiFont());
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  m_width = MakeSpin(this, "spin1002", 1, kMaxSide, settings.width);
  m_height = MakeSpin(this, "spin1003", 1, kMaxSide, settings.height);
  // length counts quarter seconds and the division truncates, so a length of 10 shows as 2
  // seconds.
  m_seconds = MakeSpin(this, "spin1005", 0, kMaxSeconds, settings.length / 4);
  m_rate = new QComboBox(this);
  m_rate->setObjectName(QStringLiteral("combo1031"));
  m_rate->addItems({QStringLiteral("25Frame"), QStringLiteral("30Frame")});
  // Any non-zero thirty selects the second entry, 30 frames.
  m_rate->setCurrentIndex(settings.thirty != 0 ? 1 : 0);
  form->addRow(QStringLiteral("가로"), m_width);
  form->addRow(QStringLiteral("세로"), m_height);
  form->addRow(QStringLiteral("전체 시간(초)"), m_seconds);
  form->addRow(QStringLiteral("초당 프레임"), m_rate);

  auto* outputRow = new QHBoxLayout;
  m_output = new QLineEdit(QString::fromStdString(settings.outputName), this);
  m_output->setObjectName(QStringLiteral("edit1006"));
  m_output->setMinimumWidth(360);
  auto* pickFile = new QPushButton(QStringLiteral("파일..."), this);
  pickFile->setObjectName(QStringLiteral("button1007"));
  auto* pickFolder = new QPushButton(QStringLiteral("폴더..."), this);
  pickFolder->setObjectName(QStringLiteral("button1008"));
  connect(pickFile, &QPushButton::clicked, this, [this] { PickFile(); });
  connect(pickFolder, &QPushButton::clicked, this, [this] { PickFolder(); });
  outputRow->addWidget(m_output, 1);
  outputRow->addWidget(pickFile);
  outputRow->addWidget(pickFolder);
  form->addRow(QStringLiteral("출력 AVI"), outputRow);
  layout->addLayout(form);
  AddDialogButtons(this, layout);
}

TongProjectSettings CProjectInfoDlg::Settings() const {
  // Starts from the stored copy so that fields not shown in the dialog survive.
  TongProjectSettings settings = m_settings;
  settings.width = m_width->value();
  settings.height = m_height->value();
  // Converts back to quarter seconds, so a stored length of 10 returns as 8 after the round trip.
  settings.length = m_seconds->value() * 4;
  settings.thirty = m_rate->currentIndex() == 1 ? 1 : 0;
  // fps is derived from the choice, never read from the stored settings.
  settings.fps = settings.thirty != 0 ? 30 : 25;
  settings.outputName = m_output->text().toStdString();
  return settings;
}

void CProjectInfoDlg::PickFile() {
  if (const auto path = AskAviPath(m_output->text().toStdString(), true))
    m_output->setText(QString::fromStdString(*path));
}

void CProjectInfoDlg::PickFolder() {
  // The chosen place's folder takes the current file name.
  const std::string current = m_output->text().toStdString();
  // Example: current "/old/movie.avi" and a chosen "/new/x.avi" give "/new/movie.avi".
  if (const auto path = AskAviPath(current, false))
    m_output->setText(QString::fromStdString(FolderOf(*path) + paths::FileNameOf(current)));
}

bool AskProjectSettings(TongProjectSettings& settings, QWidget* parent) {
  CProjectInfoDlg dialog(settings, parent);
  // On cancel, settings is left untouched and false is returned.
  if (dialog.exec() != QDialog::Accepted) return false;
  settings = dialog.Settings();
  return true;
}
