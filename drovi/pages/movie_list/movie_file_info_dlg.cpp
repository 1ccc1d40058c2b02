/*
 * Builds the read-only clip information dialog. The constructor prepares the clip for reading and
 * takes its statistics. It turns framesPerBlock back into a whole stream rate and formats the
 * summary line with MovieFileFormatText, keeping it in m_format. It then shows the title, the path
 * and that line in three named read-only edits above an OK button.
 */
#include "drovi/pages/movie_list/movie_file_info_dlg.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>

#include "drovi/editing/source_clip.h"
#include "widgets/dialog_buttons.h"
#include "widgets/korean_ui_font.h"

// The text is built in a 256-byte buffer, so snprintf cuts a longer result short. The rate arrives
// as frames a second x 1000 and is shown as whole frames: 29970 gives 29.
std::string MovieFileFormatText(int frames, int soundBlocks, int width, int height, std::uint32_t rate) {
  char text[256];
  std::snprintf(text, sizeof text, "프레임:%d 오디오프레임:%d %d X %d 초당 %d 프레임", frames, soundBlocks, width,
                height, static_cast<int>(rate / 1000));
  return std::string(text) + (soundBlocks == 0 ? " 사운드 없음" : "");
}

CMovieFileInfoDlg::CMovieFileInfoDlg(CSourceClip& clip, QWidget* parent) : QDialog(parent) {
  clip.PrepareRead();
  const ClipReadStatistics statistics = clip.ReadStatistics();
  // framesPerBlock is the stream's rate x 0.00025 in single precision.
  const auto rate = static_cast<std::uint32_t>(std::lround(static_cast<double>(statistics.framesPerBlock) * 4000.0));
  m_format = MovieFileFormatText(statistics.frames, statistics.soundBlocks, clip.Width(), clip.Height(), rate);

  setWindowTitle(QString::fromUtf8(kMovieFileInfoTitle));
  setFont(KoreanUiFont());
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  // Adds one labelled, read-only edit to the form under the given object name.
  const auto field = [this, form](const char* label, const std::string& text, const char* name) {
    auto* edit = new QLineEdit(QString::fromStdString(text), this);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    edit->setMinimumWidth(360);
    form->addRow(QString::fromUtf8(label), edit);
  };
  field("파일명", clip.Title(), "name1118");
  field("경로", clip.Path(), "path1117");
  field("정보", m_format, "format1116");
  layout->addLayout(form);
  AddDialogButtons(this, layout, EDialogButtons::kOk);
}
