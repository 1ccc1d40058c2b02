#pragma once
// CDroviTongApp: DroviTong's application object. InitInstance sets the
// program up in order: the work folders (read, never written), the
// start-up flag, the eight recent files, the single-document template with
// its document, frame and view, the command line (a file named there is
// opened, else the start-up document is made), and the frame shown
// maximised, taking dropped files. The Qt event loop then runs the program.
// Qt and libcurl set themselves up; nothing else is prepared here.
//
// The folders are read by the document, the view and the objects through
// CDroviTongApp::Instance().
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "drovitong/recent_file_list.h"
#include "platform/work_folders.h"

class CDroviTongDoc;
class CMainFrame;
class CPreviewSoundOutput;
class CSingleDocTemplate;

class CDroviTongApp {
 public:

  CDroviTongApp();
  ~CDroviTongApp();
  CDroviTongApp(const CDroviTongApp&) = delete;
  CDroviTongApp& operator=(const CDroviTongApp&) = delete;

  // The application object of the running program (the last one made).
  static CDroviTongApp* Instance();

  // args: the command-line arguments after the program's path. False when
  // the program is to end at once (a file named on the command line could
  // not be opened).
  bool InitInstance(const std::vector<std::string>& args);

  // Stores the folder part of a chosen path: kind 1 project, 2 AVI,
  // 3 picture, 4 audio, 5 video folder (in memory only).
  void RememberFolder(std::string_view path, int kind);
  // Opens DroviTong's help page of the software folder with the desktop.
  void OpenHelp() const;
  // Puts a document path first in the recent files.
  void AddToRecentFileList(const std::string& path);

  const WorkFolders& Folders() const { return m_folders; }
  int StartupFlag() const { return m_startupFlag; }
  CMainFrame* MainFrame() const { return m_frame.get(); }
  CDroviTongDoc* Document() const { return m_document.get(); }
  CRecentFileList& RecentFiles() { return m_recentFiles; }
  // The output every object's preview sound is mixed into; it opens its
  // device at the preview's first start.
  CPreviewSoundOutput& PreviewSound() { return *m_previewSound; }

 private:
  WorkFolders m_folders;
  int m_startupFlag = 1;
  CRecentFileList m_recentFiles;
  std::unique_ptr<CPreviewSoundOutput> m_previewSound;
  std::unique_ptr<CDroviTongDoc> m_document;
  std::unique_ptr<CSingleDocTemplate> m_template;
  std::unique_ptr<CMainFrame> m_frame;
};
