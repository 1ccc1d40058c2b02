#pragma once
// CMainFrame: DroviTong's main window. A menu and a tool bar (flat, with
// tool tips, movable to any side, starting at the top) carry the commands
// of tong_commands.h as QActions keyed by their identifiers; the status bar
// shows the status text of the command under the mouse, "준비" otherwise.
// One update function enables the actions from the view's state. The title
// is the document's title followed by " - DroviTong". Files dropped on the
// window are opened like files named on the command line.
#include <functional>
#include <initializer_list>
#include <map>

#include <QMainWindow>

class CDroviTongView;
class CSingleDocTemplate;
class QAction;
class QLabel;
class QMenu;
class QTimer;
class QToolBar;

class CMainFrame : public QMainWindow {
  Q_OBJECT

 public:
  static constexpr const char* kAppTitle = "DroviTong";
  static constexpr const char* kIdleText = "준비";

  // onHelp opens the help file (command 32814).
  CMainFrame(CSingleDocTemplate& docTemplate, std::function<void()> onHelp, QWidget* parent = nullptr);
  ~CMainFrame() override;

  CDroviTongView* View() const { return m_view; }
  QToolBar* ToolBar() const { return m_toolBar; }
  QMenu* RecentFilesMenu() const { return m_recentMenu; }
  // The action of a command, or null.
  QAction* Action(int id) const;

  // Enables and checks every action from the view's state.
  void UpdateCommands();
  void UpdateTitle();
  void RebuildRecentFiles();
  // Runs a command as the menu and the tool bar do.
  void RunCommand(int id);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  QAction* MakeAction(int id);
  // Adds the actions of ids to a menu or a tool bar, 0 for a separator.
  void AddCommands(QWidget* bar, std::initializer_list<int> ids);
  void BuildMenus();
  void BuildToolBar();

  CSingleDocTemplate& m_template;
  std::function<void()> m_onHelp;
  CDroviTongView* m_view = nullptr;
  QToolBar* m_toolBar = nullptr;
  QMenu* m_recentMenu = nullptr;
  QLabel* m_idle = nullptr;
  QTimer* m_updateTimer = nullptr;
  std::map<int, QAction*> m_actions;
};
