/*
 * Builds the one application object and, in InitInstance, wires the document, template, frame and
 * view together with the work folders, then opens a document and shows the frame. A file-scope
 * pointer, set by the constructor and cleared by the destructor only if it still points to this
 * object, serves Instance(). The destructor takes the parts down in the reverse of the order they
 * depend on each other.
 */
#include "drovitong/drovitong_app.h"

#include <QScreen>

#include "drovitong/dialogs/convert_movie_command.h"
#include "drovitong/dialogs/qmv_play_dlg.h"
#include "drovitong/doc_template.h"
#include "drovitong/drovitong_doc.h"
#include "drovitong/drovitong_view.h"
#include "drovitong/main_frame.h"
#include "drovitong/makers/maker_commands.h"
#include "drovitong/panels/view_panels.h"
#include "drovitong/project_info_dlg.h"
#include "drovitong/timeline/preview_sound_output.h"
#include "drovitong/tong_folders.h"
#include "platform/help_pages.h"
#include "platform/paths.h"

namespace {

CDroviTongApp* g_app = nullptr;

}  // namespace

CDroviTongApp::CDroviTongApp() : m_previewSound(std::make_unique<CPreviewSoundOutput>()) { g_app = this; }

// The frame was built on the template and the template on the document, so each goes before what
// it refers to.
CDroviTongApp::~CDroviTongApp() {
  // The window and the document (with its objects) go before the sound
  // output they feed.
  m_frame.reset();
  m_template.reset();
  m_document.reset();
  m_previewSound.reset();
  // An application object made later stays registered.
  if (g_app == this) g_app = nullptr;
}

CDroviTongApp* CDroviTongApp::Instance() { return g_app; }

bool CDroviTongApp::InitInstance(const std::vector<std::string>& args) {
  // Loaded first, because the template, the view commands and the document take the folders.
  m_folders = LoadTongFolders(paths::ProgramFolder());
  m_startupFlag = 1;
  m_recentFiles.Load();

  // The document keeps a reference to m_startupFlag, so the flag is set before the document is
  // made.
  m_document = std::make_unique<CDroviTongDoc>(m_startupFlag);
  m_template = std::make_unique<CSingleDocTemplate>(*m_document, m_recentFiles, m_folders);
  m_frame = std::make_unique<CMainFrame>(*m_template, [this] { OpenHelp(); });
  // The view's add commands start their pickers in the work folders.
  m_frame->View()->SetFolders(&m_folders);
  InstallViewPanels(*m_frame->View(), m_folders);
  InstallMakerCommands(*m_frame->View(), m_folders);
  InstallAddMovieCommand(*m_frame->View(), m_folders);
  InstallQmvPlayCommand(*m_frame->View(), m_folders);
  m_document->SetAviFolder(m_folders.avidata);
  m_document->SetSettingsAsker(
      [this](TongProjectSettings& settings) { return AskProjectSettings(settings, m_frame.get()); });

  // Only the first argument is opened; any others are ignored.
  const bool ready = args.empty() ? m_template->NewDocument() : m_template->OpenDocumentFile(args.front());
  // On failure the frame is never shown.
  if (!ready) return false;
  m_frame->RebuildRecentFiles();
  m_frame->UpdateCommands();
  // The window fills the screen also where no window manager maximises it.
  m_frame->setGeometry(m_frame->screen()->availableGeometry());
  m_frame->showMaximized();
  return true;
}

void CDroviTongApp::RememberFolder(std::string_view path, int kind) { RememberTongFolder(m_folders, path, kind); }

void CDroviTongApp::OpenHelp() const { OpenHelpPage(m_folders.softwareFolder, kDroviTongHelpPage); }

void CDroviTongApp::AddToRecentFileList(const std::string& path) {
  m_recentFiles.Add(path);
  // Before InitInstance there is no frame, and the list is still updated.
  if (m_frame) m_frame->RebuildRecentFiles();
}
