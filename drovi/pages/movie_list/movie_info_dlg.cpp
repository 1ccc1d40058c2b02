/*
 * Builds the text shown when a list cell is double-clicked, and the dialog that shows it.
 * ClipInfoText prepares the clip, takes its statistics and rebuilds the rate from framesPerBlock
 * before MovieInfoText formats the four lines. The dialog keeps that text in m_text and shows it
 * read only in a plain-text edit with an OK button.
 */
#include "drovi/pages/movie_list/movie_info_dlg.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>

#include "drovi/editing/source_clip.h"
#include "widgets/dialog_buttons.h"
#include "widgets/korean_ui_font.h"

std::string MovieInfoText(const std::string& path, int width, int height, uint32_t rate, int soundBlocks) {
  // The first label is "피일명", spelt so on purpose: the text is kept as it stands.
  constexpr const char* kFormat = "피일명:%s\r\n가로:%d 세로:%d\r\n초당 샘플수:%d\r\n전체시간: %d 초";
  // Measures, then formats. snprintf with a null buffer and size 0 returns the length the text
  // needs, and the string is sized to it. The second call writes with size + 1, so the closing
  // null lands in the string's own terminator slot and nothing is cut.
  const auto format = [&](char* buffer, size_t size) {
    // Whole seconds of sound are soundBlocks / 4 in integer division, e.g. 37 blocks give 9
    // seconds.
    return std::snprintf(buffer, size, kFormat, path.c_str(), width, height, static_cast<int>(rate / 1000),
                         soundBlocks / 4);
  };
  std::string text(static_cast<size_t>(format(nullptr, 0)), '\0');
  format(text.data(), text.size() + 1);
  return text;
}

namespace {

std::string ClipInfoText(CSourceClip& clip) {
  clip.PrepareRead();
  const ClipReadStatistics statistics = clip.ReadStatistics();
  // framesPerBlock is the stream's rate x 0.00025 in single precision; the
  // rounding brings the whole rate back.
  const auto rate = static_cast<uint32_t>(std::lround(static_cast<double>(statistics.framesPerBlock) * 4000.0));
  return MovieInfoText(clip.Path(), clip.Width(), clip.Height(), rate, statistics.soundBlocks);
}

}  // namespace

CMovieInfoDlg::CMovieInfoDlg(CSourceClip& clip, QWidget* parent) : QDialog(parent), m_text(ClipInfoText(clip)) {
  setWindowTitle(QString::fromUtf8(kMovieInfoTitle));
  setFont(KoreanUiFont());
  auto* layout = new QVBoxLayout(this);
  auto* edit = new QPlainTextEdit(this);
  edit->setObjectName(QStringLiteral("1184"));
  edit->setReadOnly(true);
  // Text() keeps the \r\n line ends; the edit is given \n line ends instead.
  edit->setPlainText(QString::fromStdString(m_text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  edit->setMinimumSize(360, 100);
  layout->addWidget(edit);
  AddDialogButtons(this, layout, EDialogButtons::kOk);
}
