/*
 * Installs Qt handlers for the platform's file, colour and font dialog requests. Each handler
 * returns nullopt when the user cancels. The file handler turns a request into a non-native
 * QFileDialog with Korean labels, a mode chosen from save and multiSelect, and filters from
 * QtNameFilters. QtNameFilters converts the request's filter string into Qt's "description
 * (patterns)" entries.
 */
#include "widgets/qt_file_dialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>

namespace {

std::optional<std::string> ShowQtFileDialog(const FileDialogRequest& request) {
  QFileDialog dialog(QApplication::activeWindow());
  // Qt's own dialog is used, which is the one whose label texts set below are shown.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);  // the service asks, in Korean
  dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(request.save          ? QFileDialog::AnyFile
                     : request.multiSelect ? QFileDialog::ExistingFiles
                                           : QFileDialog::ExistingFile);
  dialog.setWindowTitle(QString::fromUtf8(request.save ? "다른 이름으로 저장" : "열기"));
  dialog.setLabelText(QFileDialog::LookIn, QString::fromUtf8("찾는 위치:"));
  dialog.setLabelText(QFileDialog::FileName, QString::fromUtf8("파일 이름:"));
  dialog.setLabelText(QFileDialog::FileType, QString::fromUtf8("파일 형식:"));
  dialog.setLabelText(QFileDialog::Accept, QString::fromUtf8(request.save ? "저장" : "열기"));
  dialog.setLabelText(QFileDialog::Reject, QString::fromUtf8("취소"));
  const QStringList filters = QtNameFilters(request);
  // An empty list leaves the dialog's own filter in place.
  if (!filters.isEmpty()) dialog.setNameFilters(filters);
  if (!request.folder.empty()) dialog.setDirectory(QString::fromStdString(request.folder));
  const QString name = QString::fromStdString(request.fileName);
  // A name with a '*' is a pattern, not a file, so it is not preselected.
  if (!name.isEmpty() && !name.contains(QLatin1Char('*'))) dialog.selectFile(name);
  // Accepting with no file selected is treated the same as cancelling.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  // Several files come back as one string with one path per line, e.g. "a\nb" for two files.
  if (request.multiSelect) return dialog.selectedFiles().join(QLatin1Char('\n')).toStdString();
  return dialog.selectedFiles().front().toStdString();
}

std::optional<QColor> ShowQtColorDialog(const QColor& initial) {
  // QColorDialog returns an invalid colour when cancelled, which becomes nullopt.
  const QColor color = QColorDialog::getColor(initial, QApplication::activeWindow(), QString::fromUtf8("색"));
  if (!color.isValid()) return std::nullopt;
  return color;
}

std::optional<QFont> ShowQtFontDialog(const QFont& initial) {
  bool chosen = false;
  const QFont font = QFontDialog::getFont(&chosen, initial, QApplication::activeWindow(), QString::fromUtf8("글꼴"));
  if (!chosen) return std::nullopt;
  return font;
}

}  // namespace

QStringList QtNameFilters(const FileDialogRequest& request) {
  QStringList filters;
  for (const FileFilter& filter : ParseFileFilter(request.filter)) {
    QStringList globs;
    for (const std::string& pattern : filter.patterns) {
      // "*.*" becomes "*" so files without an extension match too; every other pattern is
      // rewritten to match either letter case.
      globs << QString::fromStdString(pattern == "*.*" ? std::string("*") : CaseInsensitiveGlob(pattern));
    }
    filters << QString::fromStdString(filter.description) + QStringLiteral(" (") + globs.join(QLatin1Char(' ')) +
                   QLatin1Char(')');
  }
  return filters;
}

void InstallQtFileDialog() {
  SetFileDialogHandler(ShowQtFileDialog);
  SetColorDialogHandler(ShowQtColorDialog);
  SetFontDialogHandler(ShowQtFontDialog);
}
