/*
 * A dialog that collects the options for converting a clip: resize it (with or without keeping its
 * proportion), cut a section, and where to write the output. The constructor builds the controls
 * and calls UpdateEnabling whenever a check box toggles. accept asks CutResizeOutputSize for the
 * final size and CutResizeRefusal whether to proceed. On a refusal it shows the message and stays
 * open; otherwise it stores every value and closes. The getters return the constructor's values
 * until OK succeeds.
 */
#include "drovi/pages/movie_list/cut_resize_dlg.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <ctime>

#include "drovi/editing/cut_resize_options.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "widgets/dialog_buttons.h"
#include "widgets/korean_ui_font.h"

namespace {

// Sets the object name and returns the same pointer, so a widget can be named where it is created.
template <typename T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

}  // namespace

// Date fields are not zero-padded, so 9 seconds is written as 9. The folder is joined as given, so
// it needs its trailing separator for the file to land inside it.
std::string CCutResizeDlg::DefaultOutputPath(const std::string& aviFolder) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char name[256];
  std::snprintf(name, sizeof name, "[DROVI]%d년%d월%d일%d시%d분%d초.avi", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return aviFolder + name;
}

// The new size starts equal to the current size, and m_resize starts true to match the resize box,
// which is created checked.
CCutResizeDlg::CCutResizeDlg(int width, int height, std::string defaultPath, QWidget* parent)
    : QDialog(parent), m_width(width), m_height(height), m_newWidth(width), m_newHeight(height),
      m_path(std::move(defaultPath)) {
  setWindowTitle(QString::fromUtf8(kCutResizeTitle));
  setFont(KoreanUiFont());
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QString::fromUtf8("현재 크기"), this), 0, 0);
  grid->addWidget(Named(new QLineEdit(QString::number(width), this), "width1177"), 0, 1);
  grid->addWidget(Named(new QLineEdit(QString::number(height), this), "height1178"), 0, 2);
  // Only the two current-size edits exist at this point. The path edit is created later, so it
  // stays editable.
  for (auto* edit : findChildren<QLineEdit*>()) edit->setReadOnly(true);

  m_resizeCheck = Named(new QCheckBox(QString::fromUtf8("크기바꾸기"), this), "resize1191");
  m_resizeCheck->setChecked(true);
  grid->addWidget(m_resizeCheck, 1, 0);
  m_widthSpin = Named(new QSpinBox(this), "width1179");
  m_heightSpin = Named(new QSpinBox(this), "height1180");
  // Width and height are limited to 0 to 1000. The lower limit for sizes is left to
  // CutResizeRefusal on OK.
  for (QSpinBox* spin : {m_widthSpin, m_heightSpin}) spin->setRange(0, 1000);
  m_widthSpin->setValue(width);
  m_heightSpin->setValue(height);
  grid->addWidget(m_widthSpin, 1, 1);
  grid->addWidget(m_heightSpin, 1, 2);
  m_keep = Named(new QCheckBox(QString::fromUtf8("비율 유지"), this), "keep1186");
  m_keep->setChecked(true);
  grid->addWidget(m_keep, 2, 1, 1, 2);

  m_cutCheck = Named(new QCheckBox(QString::fromUtf8("구간자르기"), this), "cut1192");
  grid->addWidget(m_cutCheck, 3, 0);
  m_startEdit = Named(new QDoubleSpinBox(this), "start1193");
  m_endEdit = Named(new QDoubleSpinBox(this), "end1194");
  for (QDoubleSpinBox* edit : {m_startEdit, m_endEdit}) {
    // Section times are seconds with three decimals, from 0 up to 10,000,000.
    edit->setRange(0, 1e7);
    edit->setDecimals(3);
    edit->setSuffix(QString::fromUtf8(" 초"));
  }
  grid->addWidget(m_startEdit, 3, 1);
  grid->addWidget(m_endEdit, 3, 2);
  layout->addLayout(grid);

  auto* pathRow = new QHBoxLayout;
  m_pathEdit = Named(new QLineEdit(QString::fromStdString(m_path), this), "path1015");
  m_pathEdit->setMinimumWidth(300);
  auto* browse = Named(new QPushButton(QString::fromUtf8("저장 위치"), this), "browse1182");
  // Auto-default is off so this button cannot become the dialog's default, and Enter goes to OK
  // rather than opening the save dialog.
  browse->setAutoDefault(false);
  pathRow->addWidget(m_pathEdit, 1);
  pathRow->addWidget(browse);
  layout->addLayout(pathRow);
  AddDialogButtons(this, layout);

  connect(m_resizeCheck, &QCheckBox::toggled, this, [this] { UpdateEnabling(); });
  connect(m_cutCheck, &QCheckBox::toggled, this, [this] { UpdateEnabling(); });
  connect(browse, &QPushButton::clicked, this, [this] { Browse(); });
  // Applies the starting states: the size boxes are enabled because the resize box is checked, and
  // the section boxes are disabled because the cut box is clear.
  UpdateEnabling();
}

void CCutResizeDlg::UpdateEnabling() {
  for (QWidget* control : {static_cast<QWidget*>(m_widthSpin), static_cast<QWidget*>(m_heightSpin)}) {
    control->setEnabled(m_resizeCheck->isChecked());
  }
  for (QWidget* control : {static_cast<QWidget*>(m_startEdit), static_cast<QWidget*>(m_endEdit)}) {
    control->setEnabled(m_cutCheck->isChecked());
  }
}

// A cancelled save dialog leaves the path edit as it was.
void CCutResizeDlg::Browse() {
  FileDialogRequest request;
  request.save = true;
  request.filter = "AVI file (*.avi)|*.avi|";
  request.fileName = "noname";
  request.defaultExtension = "avi";
  if (const std::optional<std::string> path = ShowFileDialog(request)) m_pathEdit->setText(QString::fromStdString(*path));
}

void CCutResizeDlg::accept() {
  // The output size is worked out even when resize is unchecked. It becomes NewWidth and NewHeight
  // either way.
  const CutResizeSize output = CutResizeOutputSize({m_width, m_height}, {m_widthSpin->value(), m_heightSpin->value()},
                                                   m_keep->isChecked());
  const std::string refusal =
      CutResizeRefusal(output, m_cutCheck->isChecked(), m_startEdit->value(), m_endEdit->value());
  // A non-empty refusal keeps the dialog open, and none of the fields change.
  if (!refusal.empty()) {
    ShowMessageBox(refusal, kCutResizeTitle, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  m_newWidth = output.width;
  m_newHeight = output.height;
  m_resize = m_resizeCheck->isChecked();
  m_cut = m_cutCheck->isChecked();
  // Start and end are stored even when cutting is off. Callers go by Cut() before using them.
  m_start = m_startEdit->value();
  m_end = m_endEdit->value();
  // The path is taken as typed in the edit, whether it came from the save dialog or not.
  m_path = m_pathEdit->text().toStdString();
  QDialog::accept();
}
