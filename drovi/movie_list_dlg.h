#pragma once
// The movie list page: clips with transitions, saved as a project and joined
// into one movie. Empty until its page is built.
#include <QWidget>

#include <string>

class CMainDlg;

class CMovieListDlg : public QWidget {
 public:
  using QWidget::QWidget;

  void SetMainDlg(CMainDlg* main) { m_main = main; }

  // True while the join job or the conversion job runs.
  bool IsJobRunning() const { return false; }
  // True when the list has changes not saved in its project file.
  bool IsModified() const { return false; }
  // Saves the project (asking for a name when it has none); false when the
  // user cancelled or the file could not be written.
  bool SaveProject() { return true; }
  void AddMovieFile(const std::string& /*path*/, const std::string& /*fileName*/) {}
  void OpenProjectFile(const std::string& /*path*/, const std::string& /*fileName*/) {}

 private:
  CMainDlg* m_main = nullptr;
};
