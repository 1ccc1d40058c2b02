/*
 * Builds the options dialog as a column of titled groups: three delay spin boxes, the frame-rate
 * combo, and a caption row with the hide check box and the class combo, then the shared OK and
 * Cancel buttons. SetValues loads both the cached members and the controls. accept copies the
 * controls back into the members before closing, so after Cancel the getters still report what
 * SetValues was given.
 */
#include "drovi/pages/movie_record/track_timing_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

#include "widgets/korean_ui_font.h"
#include "widgets/dialog_buttons.h"

namespace {

// A titled group holding one row of controls.
QHBoxLayout* GroupRow(const char* title, QWidget* parent, QVBoxLayout* into) {
  auto* group = new QGroupBox(QString::fromUtf8(title), parent);
  auto* row = new QHBoxLayout(group);
  into->addWidget(group);
  return row;
}

// QSpinBox holds any later setValue to minimum..maximum, so an out-of-range delay shows as the
// nearest end of the range.
QSpinBox* DelaySpin(const char* name, int minimum, int maximum, const char* unit, QWidget* parent,
                    QHBoxLayout* row) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(QString::fromLatin1(name));
  spin->setRange(minimum, maximum);
  row->addWidget(spin);
  // The unit texts break their lines with "\r\n"; a QLabel wants "\n" alone.
  row->addWidget(new QLabel(QString::fromUtf8(unit).remove(QLatin1Char('\r')), parent));
  row->addStretch();
  return spin;
}

}  // namespace

// Ending with SetValues of zeros and no names means a dialog run without SetValues shows every
// delay at 0, the first frame item and a blank class combo.
CTrackTimingDlg::CTrackTimingDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromUtf8(kTrackTimingTitle));
  setFont(KoreanUiFont());
  auto* layout = new QVBoxLayout(this);
  // The music row and the movie sound row share kTrackTimingMusicUnit; only the picture row has
  // its own unit text, which allows negative values.
  m_music = DelaySpin("edit1151", kMusicMin, kMusicMax, kTrackTimingMusicUnit, this,
                      GroupRow("음악 재생", this, layout));
  m_sound = DelaySpin("edit1153", kSoundMin, kSoundMax, kTrackTimingMusicUnit, this,
                      GroupRow("영화 사운드 재생", this, layout));
  m_picture = DelaySpin("edit1155", kPictureMin, kPictureMax, kTrackTimingPictureUnit, this,
                        GroupRow("영화 영상 재생", this, layout));

  QHBoxLayout* frameRow = GroupRow("영상 프레임", this, layout);
  m_frames = new QComboBox(this);
  m_frames->setObjectName(QStringLiteral("combo1157"));
  // Items are added in array order, so a combo index is the index into kTrackTimingFrameItems that
  // FrameIndex reports.
  for (const char* item : kTrackTimingFrameItems) m_frames->addItem(QString::fromUtf8(item));
  frameRow->addWidget(m_frames);
  frameRow->addStretch();

  QHBoxLayout* captionRow = GroupRow("자막", this, layout);
  m_hide = new QCheckBox(QString::fromUtf8("자막 감추기"), this);
  m_hide->setObjectName(QStringLiteral("check1028"));
  m_classes = new QComboBox(this);
  m_classes->setObjectName(QStringLiteral("combo1158"));
  m_classes->setMinimumWidth(120);
  captionRow->addWidget(m_hide);
  captionRow->addWidget(m_classes);
  captionRow->addStretch();

  AddDialogButtons(this, layout);

  SetValues(0, 0, 0, 0, false, {});
}

void CTrackTimingDlg::SetValues(int musicDelay, int soundDelay, int pictureDelay, int frameIndex,
                                bool hideSubtitles, const std::vector<std::string>& classNames) {
  m_musicDelay = musicDelay;
  m_soundDelay = soundDelay;
  m_pictureDelay = pictureDelay;
  m_frameIndex = frameIndex;
  m_hideSubtitles = hideSubtitles;
  m_music->setValue(musicDelay);
  m_sound->setValue(soundDelay);
  m_picture->setValue(pictureDelay);
  // The array has six items, so lastItem is 5: a frameIndex of 9 selects item 5, and -2 selects
  // item 0. m_frameIndex keeps 9 or -2 until accept reads the combo.
  const int lastItem = static_cast<int>(std::size(kTrackTimingFrameItems)) - 1;
  m_frames->setCurrentIndex(std::clamp(frameIndex, 0, lastItem));
  m_hide->setChecked(hideSubtitles);
  m_classes->clear();
  for (const std::string& name : classNames) m_classes->addItem(QString::fromStdString(name));
  // Index -1 leaves the combo blank when there are no names, and accept then turns that into an
  // empty ClassName.
  m_classes->setCurrentIndex(classNames.empty() ? -1 : 0);
}

void CTrackTimingDlg::accept() {
  m_frameIndex = m_frames->currentIndex();
  // Testing the index rather than the text is what tells a blank combo apart from a chosen name.
  m_className = m_classes->currentIndex() < 0 ? std::string() : m_classes->currentText().toStdString();
  m_musicDelay = m_music->value();
  m_soundDelay = m_sound->value();
  m_pictureDelay = m_picture->value();
  m_hideSubtitles = m_hide->isChecked();
  QDialog::accept();
}
