/*
 * Builds the main window around the document template. The view is made, linked to the document
 * both ways and given the sound-sync and export commands; then one QAction per tong command is
 * made and placed in the menus and tool bar by identifier. Each command action's trigger goes
 * through RunCommand, which handles file, exit, about and help itself and hands every other
 * identifier to the view. A timer calls UpdateCommands so enablement tracks the view's state
 * between commands. The document's change callback and view pointer are set in the constructor and
 * cleared in the destructor, so the document keeps no pointer into a destroyed frame.
 */
#include "drovitong/main_frame.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include "drovitong/about_dlg.h"
#include "drovitong/doc_template.h"
#include "drovitong/drovitong_view.h"
#include "drovitong/dialogs/sound_sync_command.h"
#include "drovitong/export/export_commands.h"
#include "drovitong/tong_commands.h"
#include "widgets/skin_bitmaps.h"

namespace {

// Period in milliseconds of the timer that reruns UpdateCommands, which reads the view's state and
// touches every action on each tick.
constexpr int kUpdateIntervalMs = 200;

}  // namespace

CMainFrame::CMainFrame(CSingleDocTemplate& docTemplate, std::function<void()> onHelp, QWidget* parent)
    : QMainWindow(parent), m_template(docTemplate), m_onHelp(std::move(onHelp)) {
  setObjectName(QStringLiteral("mainFrame"));
  setWindowIcon(QIcon(QPixmap::fromImage(SkinBitmap(ESkinProgram::kDroviTong, 128, QSize(32, 32)))));
  // The view is made and set as central widget before the document is linked to it, since the
  // document and view point at each other from here on.
  m_view = new CDroviTongView(this);
  setCentralWidget(m_view);
  m_view->SetDocument(&m_template.Document());
  m_template.Document().SetView(m_view);
  // The pointer InstallExportCommands returns is dereferenced at once, so it must not be null; the
  // sound-sync command is installed with it.
  InstallSoundSyncCommand(*m_view, *InstallExportCommands(*m_view, {}));
  // Actions are made before BuildMenus and BuildToolBar because those fetch them through Action,
  // which returns null for an identifier without an action.
  for (const TongCommand& command : TongCommands()) MakeAction(command.id);
  BuildMenus();
  BuildToolBar();

  m_idle = new QLabel(QString::fromUtf8(kIdleText), this);
  statusBar()->addWidget(m_idle, 1);
  setAcceptDrops(true);

  // The callback captures this, which is why the destructor clears it before the frame goes away.
  m_template.Document().SetChangeCallback([this] { UpdateTitle(); });
  UpdateTitle();
  RebuildRecentFiles();
  UpdateCommands();
  // Commands follow the editor's state while it runs, as an idle update does.
  m_updateTimer = new QTimer(this);
  connect(m_updateTimer, &QTimer::timeout, this, &CMainFrame::UpdateCommands);
  m_updateTimer->start(kUpdateIntervalMs);
}

CMainFrame::~CMainFrame() {
  m_template.Document().SetChangeCallback({});
  m_template.Document().SetView(nullptr);
}

// The command is dereferenced without a check, so id must be one FindTongCommand knows. A second
// call for the same id replaces its entry in m_actions.
QAction* CMainFrame::MakeAction(int id) {
  const TongCommand* command = FindTongCommand(id);
  auto* action = new QAction(QString::fromStdString(TongCommandLabel(*command)), this);
  action->setObjectName(QStringLiteral("command%1").arg(id));
  action->setData(id);
  if (command->text != nullptr) {
    const CommandStrings strings = SplitCommandString(command->text);
    action->setStatusTip(QString::fromStdString(strings.statusText));
    // A string without a line break has no tool tip of its own; the button
    // then shows its label.
    action->setToolTip(QString::fromStdString(strings.toolTip));
  }
  // The only checkable action, so it is the only one whose checked state UpdateCommands sets.
  if (id == kCmdTransparent) action->setCheckable(true);
  connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
  m_actions[id] = action;
  return action;
}

QAction* CMainFrame::Action(int id) const {
  const auto found = m_actions.find(id);
  return found == m_actions.end() ? nullptr : found->second;
}

// Identifier 0 adds a separator only on a QMenu or a QToolBar; on any other widget it is skipped.
// E.g. {kCmdPreview, 0, kCmdExport} gives two actions with a separator between.
void CMainFrame::AddCommands(QWidget* bar, std::initializer_list<int> ids) {
  for (const int id : ids) {
    if (id != 0) {
      bar->addAction(Action(id));
    } else if (auto* menu = qobject_cast<QMenu*>(bar)) {
      menu->addSeparator();
    } else if (auto* toolBar = qobject_cast<QToolBar*>(bar)) {
      toolBar->addSeparator();
    }
  }
}

void CMainFrame::BuildMenus() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("파일(&F)"));
  // The recent-files submenu is kept in m_recentMenu and filled later by RebuildRecentFiles, which
  // the constructor calls after this.
  for (const int id : {kCmdFileNew, kCmdFileOpen, kCmdFileSave, kCmdFileSaveAs}) file->addAction(Action(id));
  file->addSeparator();
  m_recentMenu = file->addMenu(QStringLiteral("최근 파일"));
  file->addSeparator();
  file->addAction(Action(kCmdAppExit));

  AddCommands(menuBar()->addMenu(QStringLiteral("객체(&O)")),
              {kCmdAddMovie, kCmdAddAudio, kCmdAddPicture, kCmdAddBlock, 0, kCmdMakeBlock, kCmdMakeQvo, 0,
               kCmdLayerBack, kCmdLayerForward, kCmdToBack, kCmdToFront, 0, kCmdStartHere, kCmdExtendToEnd,
               kCmdTransparent, kCmdFramePictures, 0, kCmdDeleteObject});
  AddCommands(menuBar()->addMenu(QStringLiteral("작업(&W)")),
              {kCmdPreview, kCmdStopPreview, 0, kCmdExport, kCmdStopExport, kCmdAudioSync, 0, kCmdWebMovie,
               kCmdPlayQmv});

  QMenu* help = menuBar()->addMenu(QStringLiteral("도움말(&H)"));
  help->addAction(Action(kCmdHelp));
  help->addAction(Action(kCmdAppAbout));
}

void CMainFrame::BuildToolBar() {
  m_toolBar = new QToolBar(QStringLiteral("도구 모음"), this);
  m_toolBar->setObjectName(QStringLiteral("toolBar"));
  m_toolBar->setMovable(true);
  m_toolBar->setFloatable(true);
  m_toolBar->setAllowedAreas(Qt::AllToolBarAreas);
  m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  AddCommands(m_toolBar, {kCmdFileNew, kCmdFileOpen, kCmdFileSave, 0, kCmdAddMovie, kCmdAddAudio, kCmdAddPicture,
                          kCmdAddBlock, 0, kCmdPreview, kCmdStopPreview, 0, kCmdExport, kCmdStopExport, 0, kCmdHelp});
  addToolBar(Qt::TopToolBarArea, m_toolBar);
}

// The view's state is read once per call and applied to every action in m_actions.
void CMainFrame::UpdateCommands() {
  const TongCommandState state = m_view->CommandState();
  for (const auto& [id, action] : m_actions) {
    action->setEnabled(IsTongCommandEnabled(id, state));
    if (action->isCheckable()) action->setChecked(IsTongCommandChecked(id, state));
  }
}

void CMainFrame::UpdateTitle() {
  setWindowTitle(QString::fromStdString(m_template.Document().Title()) + QStringLiteral(" - ") +
                 QString::fromUtf8(kAppTitle));
}

void CMainFrame::RebuildRecentFiles() {
  // The menu is cleared and refilled from the template's list, numbered from 1 with an
  // accelerator: the second path shows as "&2 <path>".
  m_recentMenu->clear();
  const auto& paths = m_template.RecentFiles().Paths();
  int number = 1;
  for (const std::string& path : paths) {
    const QString shown = QStringLiteral("&%1 %2").arg(number++).arg(QString::fromStdString(path));
    QAction* action = m_recentMenu->addAction(shown);
    action->setStatusTip(QStringLiteral("이 문서를 엽니다"));
    // The path is captured by value because the menu and its list are rebuilt right after the file
    // is opened. Nothing is opened while the view is busy.
    connect(action, &QAction::triggered, this, [this, path] {
      if (m_view->IsBusy()) return;
      m_template.OpenDocumentFile(path);
      RebuildRecentFiles();
      UpdateCommands();
    });
  }
  // An empty list leaves the submenu disabled.
  m_recentMenu->setEnabled(!paths.empty());
}

void CMainFrame::RunCommand(int id) {
  // An unknown identifier or a disabled action returns at once, so calls from outside the menus
  // obey the same enablement as the buttons.
  if (const QAction* action = Action(id); action == nullptr || !action->isEnabled()) return;
  switch (id) {
    case kCmdFileNew:
    // Two identifiers per file command lead to the same template call.
    case kCmdNewProject: m_template.NewDocument(); break;
    case kCmdFileOpen:
    case kCmdOpenProject: m_template.OpenDocument(); break;
    case kCmdFileSave:
    case kCmdSaveProject: m_template.SaveDocument(); break;
    case kCmdFileSaveAs: m_template.SaveDocumentAs(); break;
    case kCmdAppExit: close(); break;
    case kCmdAppAbout: {
      CAboutDlg about(this);
      about.exec();
      break;
    }
    case kCmdHelp:
      if (m_onHelp) m_onHelp();
      break;
    default: m_view->OnCommand(id); break;
  }
  // Runs after every command, since opening, saving or a view command can change both the recent
  // list and what is enabled.
  RebuildRecentFiles();
  UpdateCommands();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  // When SaveModified returns false the close event is ignored and the window stays open.
  if (!m_template.SaveModified()) {
    event->ignore();
    return;
  }
  event->accept();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
  // Only drags carrying URLs are accepted; non-local URLs are filtered out when dropped.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
  // A preview or an export works on the open document's objects: nothing
  // replaces the document or adds to it until it has ended.
  if (m_view->IsBusy()) {
    event->ignore();
    return;
  }
  std::vector<std::string> paths;
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) paths.push_back(url.toLocalFile().toStdString());
  event->acceptProposedAction();
  // The files are opened once the drop has ended, so any box they need
  // (the save question before another project, a refusal) is shown outside
  // the drag-and-drop.
  QTimer::singleShot(0, this, [this, paths = std::move(paths)] {
    for (const std::string& path : paths) {
      // Busy is checked again before each file, as the view's state can change between files; the
      // remaining paths are dropped once it is busy.
      if (m_view->IsBusy()) break;
      m_template.OpenDroppedFile(path);
    }
    RebuildRecentFiles();
    UpdateCommands();
  });
}
