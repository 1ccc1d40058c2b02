// The Qt file dialog behind the service: filters that match either letter
// case, Korean labels, and a real dialog answered as a user would.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTimer>
#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "tests/support/temp_dir.h"
#include "widgets/qt_file_dialog.h"

TEST(QtFileDialog, FiltersMatchEitherLetterCase) {
  CTempDir folder;
  for (const char* name : {"a.avi", "B.AVI", "c.Avi", "d.txt", "e.avi.txt"}) WriteFileBytes(folder.File(name), "x");
  FileDialogRequest request;
  // Pipe-separated label and pattern pairs, ended by a double pipe: two pairs give two Qt name
  // filters.
  request.filter = "AVI Files (*.avi)|*.avi|All Files (*.*)|*.*||";
  const QStringList filters = QtNameFilters(request);
  ASSERT_EQ(filters.size(), 2);
  EXPECT_TRUE(filters[0].startsWith(QStringLiteral("AVI Files (*.avi)")));

  const auto matching = [&](const QString& filter) {
    // Keeps the text between the last '(' and the final ')', for example "*.avi" from "AVI Files
    // (*.avi)", and splits it on spaces into the patterns QDir matches.
    const QString patterns = filter.mid(filter.lastIndexOf('(') + 1).chopped(1);
    return QDir(QString::fromStdString(folder.Path()))
        .entryList(patterns.split(' '), QDir::Files, QDir::Name);
  };
  // All three letter cases of .avi match, while "d.txt" and "e.avi.txt" do not. "B.AVI" comes
  // first because QDir::Name without IgnoreCase sorts upper case before lower.
  EXPECT_EQ(matching(filters[0]), (QStringList{"B.AVI", "a.avi", "c.Avi"}));
  // "All Files" matches all five files, including "e.avi.txt".
  EXPECT_EQ(matching(filters[1]).size(), 5);
}

TEST(QtFileDialog, ARealSaveDialogAnswersWithTheTypedName) {
  CTempDir folder;
  InstallQtFileDialog();
  QString acceptLabel;
  // ShowFileDialog blocks in the dialog's own event loop, so this zero-delay timer fires only once
  // the dialog is the active modal widget; it then answers as a user would.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    acceptLabel = dialog->labelText(QFileDialog::Accept);
    dialog->selectFile(QStringLiteral("lecture"));
    // Calling the accept slot by name does what the accept button does.
    QMetaObject::invokeMethod(dialog, "accept");
  });
  FileDialogRequest request;
  request.save = true;
  request.filter = "AVI Files (*.avi)|*.avi||";
  request.defaultExtension = "AVI";
  request.folder = folder.Path();
  const std::optional<std::string> path = ShowFileDialog(request);
  SetFileDialogHandler(nullptr);
  EXPECT_EQ(acceptLabel, QString::fromUtf8("저장"));
  // The typed name has no extension. The path gets ".avi" in the filter's lower case, not the
  // request's default extension "AVI".
  EXPECT_EQ(path, folder.File("lecture.avi"));  // the filter's case
}

TEST(QtFileDialog, ARealOpenDialogChoosingSeveralFilesAnswersOnePathALine) {
  CTempDir folder;
  for (const char* name : {"one.pbl", "two.pbl"}) std::ofstream(folder.File(name)) << "x";
  InstallQtFileDialog();
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    // The quoted, space-separated form selects both files in one entry, as a user typing into the
    // name box would.
    dialog->selectFile(QStringLiteral("\"one.pbl\" \"two.pbl\""));
    QMetaObject::invokeMethod(dialog, "accept");
  });
  FileDialogRequest request;
  request.filter = "Pictures (*.pbl)|*.pbl||";
  request.defaultExtension = "PBL";
  request.folder = folder.Path();
  request.multiSelect = true;
  const std::optional<std::string> paths = ShowFileDialog(request);
  SetFileDialogHandler(nullptr);
  ASSERT_TRUE(paths.has_value());
  std::vector<std::string> lines;
  std::istringstream stream(*paths);
  // The answer holds one path per line. Sorting makes the check independent of the order the
  // dialog returns them in.
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines, (std::vector<std::string>{folder.File("one.pbl"), folder.File("two.pbl")}));
}
