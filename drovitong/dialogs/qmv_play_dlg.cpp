/*
 * Builds the QMV test-page dialog, lets its two buttons fill the movie and page paths through file
 * dialogs, and hooks the dialog to its command. The constructor fills the fields from a default
 * TestPageValues and from the folders it was given. Values reads every field back as it stands.
 * The installed handler shows a new dialog each time and writes and opens the page only after the
 * dialog is accepted.
 */
#include "drovitong/dialogs/qmv_play_dlg.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "drovitong/dialogs/dialog_fields.h"
#include "drovitong/drovitong_view.h"
#include "drovitong/tong_commands.h"
#include "platform/file_dialog.h"
#include "platform/work_folders.h"
#include "widgets/dialog_buttons.h"
#include "widgets/korean_ui_font.h"

namespace {

// Named "check<id>" in the same way as the shared fields, so tests find it by its number.
QCheckBox* MakeCheckField(QWidget* parent, int id, const char* caption) {
  auto* check = new QCheckBox(QString::fromUtf8(caption), parent);
  check->setObjectName(QStringLiteral("check%1").arg(id));
  return check;
}

// The field takes the row's spare width, and the button keeps its own.
QHBoxLayout* FieldWithButton(QWidget* field, QWidget* button) {
  auto* row = new QHBoxLayout;
  row->addWidget(field, 1);
  row->addWidget(button);
  return row;
}

// A save starts at "*.htm" and an open at "*.qmv"; callers change nothing when no path comes back.
std::optional<std::string> AskFile(bool save, const char* filter, const char* extension, const std::string& folder) {
  FileDialogRequest request;
  request.save = save;
  request.filter = filter;
  request.defaultExtension = extension;
  request.fileName = save ? "*.htm" : "*.qmv";
  request.folder = folder;
  return ShowFileDialog(request);
}

}  // namespace

CQmvPlayDlg::CQmvPlayDlg(std::string aviFolder, std::string projectFolder, QWidget* parent)
    : QDialog(parent), m_aviFolder(std::move(aviFolder)), m_projectFolder(std::move(projectFolder)) {
  const TestPageValues defaults;
  setWindowTitle(QString::fromUtf8(kTitle));
  setFont(KoreanUiFont());
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  // Defaults outside 0 … kMaxSide are held to the spin's range.
  m_width = MakeSpinField(this, 1073, 0, kMaxSide, static_cast<int>(defaults.width));
  m_height = MakeSpinField(this, 1074, 0, kMaxSide, static_cast<int>(defaults.height));
  m_movie = MakeEditField(this, 1065, {});
  auto* chooseMovie = MakeButtonField(this, 1066, QStringLiteral("파일"));
  m_local = MakeCheckField(this, 1067, "로컬 컴퓨터");
  m_take = MakeCheckField(this, 1068, "동영상을 다른 웹에서 볼수 있도록 허가함");
  m_thumbnails = MakeSpinField(this, 1072, 0, kMaxThumbnails, static_cast<int>(defaults.thumbnails));
  // "test.html" is appended to the project folder as it stands, with no separator added.
  m_page = MakeEditField(this, 1070, QString::fromStdString(m_projectFolder + "test.html"));
  auto* choosePage = MakeButtonField(this, 1071, QStringLiteral("파일"));
  form->addRow(QStringLiteral("동영상 가로"), m_width);
  form->addRow(QStringLiteral("동영상 세로"), m_height);
  form->addRow(QStringLiteral("동영상"), FieldWithButton(m_movie, chooseMovie));
  form->addRow(QString(), m_local);
  form->addRow(QString(), m_take);
  form->addRow(QStringLiteral("썸네일 개수"), m_thumbnails);
  form->addRow(QStringLiteral("웹 페이지"), FieldWithButton(m_page, choosePage));
  layout->addWidget(new QLabel(
      QStringLiteral("QMV 파일을 웹 서버에 올리고 그 주소를 적거나, 이 컴퓨터의 QMV 파일을 고르십시오.\n"
                     "썸네일 개수는 플레이어가 보여 주는 미리보기 그림의 수입니다.\n"
                     "만들어진 페이지는 플레이어 컨트롤로 동영상을 보여 줍니다."),
      this));
  layout->addLayout(form);
  AddDialogButtons(this, layout);
  connect(chooseMovie, &QPushButton::clicked, this, [this] { ChooseMovie(); });
  connect(choosePage, &QPushButton::clicked, this, [this] { ChoosePage(); });
}

TestPageValues CQmvPlayDlg::Values() const {
  TestPageValues values;
  // The spins never go below 0, so the casts to unsigned keep their values.
  values.width = static_cast<unsigned>(m_width->value());
  values.height = static_cast<unsigned>(m_height->value());
  values.movie = m_movie->text().toStdString();
  values.local = m_local->isChecked();
  values.take = m_take->isChecked();
  values.thumbnails = static_cast<unsigned>(m_thumbnails->value());
  values.page = m_page->text().toStdString();
  return values;
}

void CQmvPlayDlg::ChooseMovie() {
  const std::optional<std::string> path = AskFile(false, kMovieFilter, "qmv", m_aviFolder);
  if (!path) return;
  m_movie->setText(QString::fromStdString(*path));
  // A file picked here is on this computer, so the local check is set along with it.
  m_local->setChecked(true);
}

void CQmvPlayDlg::ChoosePage() {
  if (const std::optional<std::string> path = AskFile(true, kPageFilter, "htm", m_projectFolder))
    m_page->setText(QString::fromStdString(*path));
}

void InstallQmvPlayCommand(CDroviTongView& view, WorkFolders& folders) {
  // Captured by reference, so each run reads the folders' avidata and project as they are at that
  // time.
  view.SetCommandHandler(kCmdPlayQmv, [&view, &folders] {
    TestPageValues values;
    {
      // The inner scope destroys the dialog before the page is written and opened; a cancel
      // returns with nothing written.
      CQmvPlayDlg dialog(folders.avidata, folders.project, &view);
      if (dialog.exec() != QDialog::Accepted) return;
      values = dialog.Values();
    }
    WriteAndOpenTestPage(values);
  });
}
