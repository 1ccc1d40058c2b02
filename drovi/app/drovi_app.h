#pragma once
// Drovi's application object. InitInstance is the whole life of the program:
// work folders and "drovi.din", the codec check, the command line (DroviTong's
// hand-over word) or else the update check, the two transition preview
// pictures, the main window until it closes, and "drovi.din" written back.
// The pages read folders and flags through CDroviApp::Instance().
//
// The steps are public so a test can drive them one by one; the window part
// is RunMainWindow.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/product.h"
#include "platform/work_folders.h"

class CDibImage;

inline constexpr const char* kXvidMissingMessage = "XviD 인코더/디코더가 설치되어 있지 않습니다.";
inline constexpr const char* kVersionPageName = "droviver.htm";

// The version the update host's page announces: the decimal number it starts
// with (after a UTF-8 mark); nullopt when it starts with none.
std::optional<int> VersionOfPage(std::string_view page);

class CDroviApp {
 public:
  static constexpr int kOwnVersion = 1001;
  static constexpr size_t kPageBufferSize = 40000;

  CDroviApp();
  ~CDroviApp();
  CDroviApp(const CDroviApp&) = delete;
  CDroviApp& operator=(const CDroviApp&) = delete;

  // The application object of the running program (the last one made).
  static CDroviApp* Instance();

  // args: the command-line arguments after the program's path. Returns 0:
  // the program ends when it returns.
  int InitInstance(const std::vector<std::string>& args);

  // Everything before the main window; false when the program is to end (the
  // user chose to upgrade).
  bool PrepareStart(const std::vector<std::string>& args);
  // Shows the main window and runs the event loop until it closes.
  void RunMainWindow();

  void FindProgramFolder();
  void LoadFolderSettings();
  void CreateWorkFolders();
  bool SaveFolderSettings();
  void PrepareCodecRegistry();
  // The hand-over word, another argument (nothing) or none (the update
  // check). −1 when the program is to end, else 1.
  int ReadCommandLine(const std::vector<std::string>& args);
  // Reads the hand-over path from the argument file and deletes the file:
  // 1, or −1 when the file is missing.
  int ReadRestartArgument();
  // −1 when the program is to end (the user chose to upgrade), else 1.
  int CheckForUpdate();
  // Reads the page into the page buffer (at most kPageBufferSize bytes):
  // 1 when a page was read, −1 when nothing could be read (the buffer then
  // keeps what it held).
  int FetchWebPage(const std::string& url);
  void LoadPreviewPictures();
  // Opens Drovi's help page of the software folder at its overview.
  void WinHelp();

  // Store the folder part of a chosen file's path.
  void SetAviDataFolder(std::string_view path);
  void SetProjectFolder(std::string_view path);
  void SetVideoFolder(std::string_view path);
  void SetAudioFolder(std::string_view path);

  const WorkFolders& Folders() const { return m_folders; }
  const std::string& ProgramFolder() const { return m_programFolder; }
  const std::string& SoundDataFolder() const { return m_soundDataFolder; }
  int JoinNotice() const { return m_folders.joinNotice; }
  int LoadNotice() const { return m_folders.loadNotice; }
  void SetJoinNotice(int value) { m_folders.joinNotice = value; }
  void SetLoadNotice(int value) { m_folders.loadNotice = value; }
  bool IsHandOver() const { return m_handOver != 0; }
  const std::string& HandOverPath() const { return m_handOverPath; }
  int FfdshowFlag() const { return m_ffdshow; }
  const std::string& PageText() const { return m_page; }
  // The preview pictures of the transition previews; empty when missing.
  const CDibImage& PreviewPicture1() const { return *m_preview1; }
  const CDibImage& PreviewPicture2() const { return *m_preview2; }

  // Replaceable steps: how the new-version dialog is run (IDOK to upgrade)
  // and whether the XviD encoder works.
  void SetUpgradeDialogRunner(std::function<int()> runner) { m_runUpgradeDialog = std::move(runner); }
  void SetCodecProbe(std::function<bool()> probe) { m_codecProbe = std::move(probe); }

 private:
  std::string m_handOverPath;
  std::string m_page;  // the last page read, at most kPageBufferSize bytes
  int m_ffdshow = 0;   // there is no ffdshow decoder here
  int m_handOver = 0;
  std::unique_ptr<CDibImage> m_preview1;
  std::unique_ptr<CDibImage> m_preview2;
  std::string m_programFolder;
  std::string m_soundDataFolder;
  WorkFolders m_folders;
  std::function<int()> m_runUpgradeDialog;
  std::function<bool()> m_codecProbe;
};
