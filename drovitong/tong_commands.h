#pragma once
// DroviTong's commands: their identifiers, their strings ("status text\ntool
// tip", split at the line break), their menu labels, and the one update
// function that says which are enabled in the editor's current state.
#include <optional>
#include <span>
#include <string>
#include <string_view>

enum ETongCommand : int {
  kCmdAddMovie = 32771,
  kCmdLayerBack = 32772,
  kCmdLayerForward = 32773,
  kCmdToBack = 32774,
  kCmdToFront = 32775,
  kCmdDeleteObject = 32776,
  kCmdStartHere = 32777,
  kCmdFramePictures = 32778,
  kCmdMakeBlock = 32779,
  kCmdAddBlock = 32780,
  kCmdExtendToEnd = 32781,
  kCmdTransparent = 32782,
  kCmdPreview = 32783,
  kCmdStopPreview = 32784,
  kCmdAddPicture = 32785,
  kCmdAddAudio = 32786,
  kCmdMakeQvo = 32787,
  kCmdExport = 32788,
  kCmdNewProject = 32802,
  kCmdOpenProject = 32803,
  kCmdStopExport = 32806,
  kCmdSaveProject = 32813,
  kCmdHelp = 32814,
  kCmdWebMovie = 32815,
  kCmdPlayQmv = 32816,
  kCmdAudioSync = 32817,
  // The framework's commands.
  kCmdFileNew = 57600,
  kCmdFileOpen = 57601,
  kCmdFileClose = 57602,
  kCmdFileSave = 57603,
  kCmdFileSaveAs = 57604,
  kCmdAppAbout = 57664,
  kCmdAppExit = 57665,
};

struct TongCommand {
  int id;
  const char* text;       // UTF-8 "status text\ntool tip", or nullptr when the command has none
  const char* menuLabel;  // the menu's text when the tool tip does not serve
};

std::span<const TongCommand> TongCommands();
const TongCommand* FindTongCommand(int id);

// The status text (before the line break; the whole string when there is
// none) and the tool tip (after it; empty when there is no line break). A
// backslash stands for the line break in a string without one.
struct CommandStrings {
  std::string statusText;
  std::string toolTip;
};
CommandStrings SplitCommandString(std::string_view text);

// The menu label of a command: its own label, else its tool tip.
std::string TongCommandLabel(const TongCommand& command);

// What the update function looks at.
struct TongCommandState {
  bool setUp = false;       // a document was set up or opened
  bool previewing = false;
  bool exporting = false;
  bool previewPanelBusy = false;
  bool objectSelected = false;
  bool selectedHasPredecessor = false;  // an object, not the list's head, before it
  bool selectedHasSuccessor = false;
  bool selectedIsMovie = false;
  bool selectedStartIsCurrent = false;  // its start slot is the current slot
  bool selectedTransparent = false;
};

bool IsTongCommandEnabled(int id, const TongCommandState& state);
// The check mark of the transparent command.
bool IsTongCommandChecked(int id, const TongCommandState& state);
