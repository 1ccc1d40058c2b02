/*
 * Runs the program's start, its main window and its end around one application object, reachable
 * from anywhere through Instance(). InitInstance calls PrepareStart, and only when that succeeds
 * does it run the main window and write the folder settings back. PrepareStart has a fixed order:
 * it finds the program folder, reads the work folders from it and creates them, probes the XviD
 * codec, then reads the command line. With no arguments it checks for a newer version instead, and
 * only an accepted upgrade ends the program. Then it loads the two preview pictures and installs
 * document import.
 */
#include "drovi/app/drovi_app.h"

#include <cstdio>
#include <optional>

#include "drovi/pages/whiteboard/document_import_board.h"
#include "drovi/app/main_dlg.h"
#include "drovi/app/upgrade_dlg.h"
#include "media/dib_image.h"
#include "platform/desktop.h"
#include "platform/help_pages.h"
#include "platform/http_client.h"
#include "platform/leading_number.h"
#include "platform/message_box.h"
#include "platform/paths.h"
#include "platform/settings_store.h"
#include "platform/text_encoding.h"
#include "platform/xvid_codec.h"

namespace {

// Points at the most recently constructed application object; the destructor clears it only if it
// still points at that object, so destroying an older object leaves a newer one reachable.
CDroviApp* g_app = nullptr;

}  // namespace

// Empty preview images are made here so PreviewPicture1/2 can dereference before
// LoadPreviewPictures runs. The real upgrade dialog and XviD probe are the default steps, and
// tests can replace them.
CDroviApp::CDroviApp()
    : m_preview1(std::make_unique<CDibImage>()),
      m_preview2(std::make_unique<CDibImage>()),
      m_runUpgradeDialog(RunUpgradeDialog),
      m_codecProbe(XvidCanEncode) {
  g_app = this;
}

CDroviApp::~CDroviApp() {
  if (g_app == this) g_app = nullptr;
}

CDroviApp* CDroviApp::Instance() { return g_app; }

// Returns 0 whether or not the window ran; the folder settings are written only after a window has
// run and closed.
int CDroviApp::InitInstance(const std::vector<std::string>& args) {
  // Qt and libcurl set themselves up; nothing else needs preparing before
  // the start checks.
  if (PrepareStart(args)) {
    RunMainWindow();
    SaveFolderSettings();
  }
  return 0;
}

// The program folder must be known before the settings are read from it. The hand-over and ffdshow
// flags are reset so that a repeated call starts from zero. ReadCommandLine returns -1 only after
// the user accepted an upgrade.
bool CDroviApp::PrepareStart(const std::vector<std::string>& args) {
  FindProgramFolder();
  LoadFolderSettings();
  m_handOver = 0;
  m_ffdshow = 0;
  PrepareCodecRegistry();
  if (ReadCommandLine(args) == -1) return false;
  LoadPreviewPictures();
  InstallDocumentImport();
  return true;
}

void CDroviApp::RunMainWindow() {
  CMainDlg window(IsHandOver());
  window.show();
  window.exec();
}

void CDroviApp::FindProgramFolder() { m_programFolder = paths::ProgramFolder(); }

void CDroviApp::LoadFolderSettings() {
  m_folders = work_folders::FromSettingsStore(m_programFolder);
  CreateWorkFolders();
}

// Defaults are filled in before the sound-data folder is derived from dataRoot. For example,
// dataRoot "/d/" gives "/d/sounddata/". The folders are created before the settings file is read.
void CDroviApp::CreateWorkFolders() {
  work_folders::SetDefaults(m_folders);
  m_soundDataFolder = m_folders.dataRoot + "sounddata/";
  work_folders::MakeFolders(m_folders);
  paths::MakeFolder(m_soundDataFolder);
  work_folders::ReadSettingsFile(m_folders);
}

bool CDroviApp::SaveFolderSettings() { return work_folders::WriteSettingsFile(m_folders); }

// Each setter keeps only the folder part of the chosen file's path, not the file name.
void CDroviApp::SetAviDataFolder(std::string_view path) { m_folders.avidata = paths::FolderOf(path); }
void CDroviApp::SetProjectFolder(std::string_view path) { m_folders.project = paths::FolderOf(path); }
void CDroviApp::SetVideoFolder(std::string_view path) { m_folders.video = paths::FolderOf(path); }
void CDroviApp::SetAudioFolder(std::string_view path) { m_folders.audio = paths::FolderOf(path); }

// A missing probe is treated like a failed one: the message is shown and the start goes on.
void CDroviApp::PrepareCodecRegistry() {
  // The XviD layer always works silently on 24-bit BGR pictures, so there is
  // nothing to configure; only whether libxvidcore is present is checked.
  if (!m_codecProbe || !m_codecProbe()) ShowMessageBox(kXvidMissingMessage);
}

// Any non-empty argument list skips the update check, and only the first argument is compared with
// the hand-over word; other arguments are ignored.
int CDroviApp::ReadCommandLine(const std::vector<std::string>& args) {
  if (!args.empty()) {
    if (args.front() == kHandOverWord) {
      m_handOver = 1;
      ReadRestartArgument();
    }
    return 1;
  }
  return CheckForUpdate();
}

// The argument file is deleted once it has been read, so a later start cannot pick up an old path.
// An empty file gives an empty hand-over path.
int CDroviApp::ReadRestartArgument() {
  const std::string temp = paths::TempFolder();
  if (temp.empty()) return -1;
  const std::string file = temp + kArgumentFileName;
  const auto lines = work_folders::ReadTextLines(file, 1);
  if (!lines) return -1;
  std::remove(file.c_str());
  m_handOverPath = lines->empty() ? std::string() : lines->front();
  return 1;
}

// Every failure returns 1 so that the program starts normally: no page, no leading number, a
// version not above kOwnVersion, or a declined dialog. A page starting with 1002 is above 1001 and
// opens the dialog; a page starting with 1001 does not.
int CDroviApp::CheckForUpdate() {
  const std::string host = work_folders::UpdateHost();
  if (FetchWebPage(host + kVersionPageName) == -1) return 1;
  const std::optional<int> version = VersionOfPage(m_page);
  if (!version || *version <= kOwnVersion) return 1;
  if (!m_runUpgradeDialog || m_runUpgradeDialog() != IDOK) return 1;
  OpenOnDesktop(host);
  return -1;
}

std::optional<int> VersionOfPage(std::string_view page) { return LeadingDecimal(StripUtf8Bom(page)); }

// Only a 2xx status counts as read. With a 3 s connect limit and a 5 s total limit, an offline
// start waits at most about five seconds. On failure m_page keeps its earlier text.
int CDroviApp::FetchWebPage(const std::string& url) {
  HttpOptions options;
  options.maxBytes = kPageBufferSize;
  options.connectTimeoutMs = 3000;
  options.totalTimeoutMs = 5000;
  HttpResult result = HttpGet(url, options);
  if (!result.opened || result.status < 200 || result.status >= 300) return -1;
  m_page = std::move(result.body);  // HttpGet stops at maxBytes
  return 1;
}

// These images replace the empty ones made in the constructor. A missing file leaves its picture
// empty rather than null.
void CDroviApp::LoadPreviewPictures() {
  m_preview1 = std::make_unique<CDibImage>();
  m_preview1->LoadFile(m_folders.softwareFolder + "frame.jpg");
  m_preview2 = std::make_unique<CDibImage>();
  m_preview2->LoadFile(m_folders.softwareFolder + "frame2.jpg");
}

// Opens the help page found in the software folder, at its overview section.
void CDroviApp::WinHelp() { OpenHelpPage(m_folders.softwareFolder, kDroviHelpPage, kHelpSectionOverview); }
