/*
 * A dialog with two spin boxes, one for the movie-making step and one for the lecture factor, each
 * in its own group with its help text. accept copies both spin values into the fields and closes
 * the dialog. Until then, MovieStep and LectureFactor return the values passed to the constructor.
 */
#include "drovi/pages/movie_list/audio_sync_dlg.h"

#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "widgets/dialog_buttons.h"
#include "widgets/korean_ui_font.h"

namespace {

// Each spin box holds 0 to 1 with six decimals and steps by 0.00001. Qt clamps a starting value
// outside that range, but the field keeps the caller's value until OK.
QDoubleSpinBox* SyncGroup(QWidget* dialog, QVBoxLayout* layout, const char* title, const char* help, double value,
                          const char* name) {
  auto* group = new QGroupBox(QString::fromUtf8(title), dialog);
  auto* groupLayout = new QVBoxLayout(group);
  auto* spin = new QDoubleSpinBox(group);
  spin->setObjectName(QString::fromLatin1(name));
  spin->setDecimals(6);
  spin->setRange(0.0, 1.0);
  spin->setSingleStep(0.00001);
  spin->setValue(value);
  groupLayout->addWidget(spin);
  auto* text = new QLabel(QString::fromUtf8(help), group);
  text->setWordWrap(true);
  text->setMinimumWidth(340);
  groupLayout->addWidget(text);
  layout->addWidget(group);
  return spin;
}

}  // namespace

CAudioSyncDlg::CAudioSyncDlg(double movieStep, double lectureFactor, QWidget* parent)
    : QDialog(parent), m_movieStep(movieStep), m_lectureFactor(lectureFactor) {
  setWindowTitle(QString::fromUtf8(kAudioSyncTitle));
  setFont(KoreanUiFont());
  auto* layout = new QVBoxLayout(this);
  // The object names given here are the ones the header lists.
  m_movie = SyncGroup(this, layout, "영화만들기", kMovieSyncHelp, movieStep, "movie1185");
  m_lecture = SyncGroup(this, layout, "강의 제작 하기", kLectureSyncHelp, lectureFactor, "lecture1186");
  AddDialogButtons(this, layout);
}

void CAudioSyncDlg::accept() {
  // The values are read only on OK. A cancelled dialog leaves the fields as they were constructed.
  m_movieStep = m_movie->value();
  m_lectureFactor = m_lecture->value();
  QDialog::accept();
}
