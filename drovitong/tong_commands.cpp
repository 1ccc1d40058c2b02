/*
 * Holds a fixed table of the editor's commands, each with an optional status/tool-tip string and
 * an optional menu label. Lookups read the table, and SplitCommandString splits a string at its
 * first line break, or at a backslash when it has none. The enable and check rules depend only on
 * the ids and a TongCommandState.
 */
#include "drovitong/tong_commands.h"

#include <iterator>

namespace {

// Each id appears once, so FindTongCommand's first match is the only one; kCmdNewProject and
// kCmdFileNew share text but not ids. An entry with null text relies on its menu label.
constexpr TongCommand kCommands[] = {
    {kCmdFileNew, "새 문서를 작성합니다\n새 파일", nullptr},
    {kCmdFileOpen, "기존 문서를 엽니다\n열기", nullptr},
    {kCmdFileClose, "현재 열린 문서를 닫습니다\n닫기", nullptr},
    {kCmdFileSave, "현재 열린 문서를 저장합니다\n저장", nullptr},
    {kCmdFileSaveAs, "현재 열린 문서를 새 이름으로 저장합니다\n다른 이름으로 저장", nullptr},
    {kCmdAppAbout, "프로그램 정보와 버전 번호, 저작권을 표시합니다\n정보", "DroviTong 정보"},
    {kCmdAppExit, "프로그램을 끝냅니다. 수정된 문서는 저장할지 묻습니다\n끝내기", nullptr},
    {kCmdAddMovie, "AVI 동영상 객체를 설정합니다.\n동영상객체", nullptr},
    {kCmdLayerBack, "한객체 뒤에서 출력 됩니다.\n객체뒤로", nullptr},
    {kCmdLayerForward, "한개의 객체 앞에 출력 됩니다.\n객체앞으로", nullptr},
    {kCmdToBack, "객체가 맨뒤에서 출력 됩니다.\n맨 뒤로", nullptr},
    {kCmdToFront, "출력을 맨 앞으로 합니다.\n맨앞으로", nullptr},
    {kCmdDeleteObject, "설정된 객체를 삭제 합니다.\n객체삭제", nullptr},
    {kCmdStartHere, "객체를 현재 위치를 시작위치로 전환 합니다.\n시작위치로", nullptr},
    {kCmdFramePictures, nullptr, "프레임 그림 저장"},
    {kCmdMakeBlock, "그림 블록 객체를 만듭니다.\n그림블록만들기", nullptr},
    {kCmdAddBlock, "그림블록을 설정 합니다.\n그림블록", nullptr},
    {kCmdExtendToEnd, nullptr, "끝까지 늘이기"},
    {kCmdTransparent, "검정색(R:0,G:0,B:0)을 제외한 색을 출력합니다. \n배경투영", nullptr},
    {kCmdPreview, "미리보기를 합니다.\n미리보기", nullptr},
    {kCmdStopPreview, "미리보기를 멈춥니다.\n멈춤", nullptr},
    {kCmdAddPicture, "그림 객체를 설정 합니다.\n그림객체", nullptr},
    {kCmdAddAudio, "오디오 객체를 설정 합니다.\n오디오객체", nullptr},
    {kCmdMakeQvo, "Orvanta 통에서 사용하는 오디오 객체를 만듭니다.\nQVO만들기", nullptr},
    // The string has a backslash where its line break belongs.
    {kCmdExport, "파일을 묶어서 AVI 파일로 만듭니다.\\내보내기", "내보내기"},
    {kCmdNewProject, "새 문서를 작성합니다\n새 파일", nullptr},
    {kCmdOpenProject, "기존 문서를 엽니다\n열기", nullptr},
    {kCmdStopExport, "내보내기 작업을 중단 합니다.\n내보내기멈춤", nullptr},
    {kCmdSaveProject, "현재 열린 문서를 저장합니다\n저장", nullptr},
    {kCmdHelp, "도움말 파일을 보여줍니다.", "도움말"},
    {kCmdWebMovie, nullptr, "웹 동영상 만들기"},
    {kCmdPlayQmv, "서버용 파일인 QMV 파일을 재생 시킵니다.\nQMV재생", nullptr},
    {kCmdAudioSync, nullptr, "오디오 싱크 설정"},
};

}  // namespace

std::span<const TongCommand> TongCommands() { return kCommands; }

const TongCommand* FindTongCommand(int id) {
  for (const TongCommand& command : kCommands)
    if (command.id == id) return &command;
  return nullptr;
}

CommandStrings SplitCommandString(std::string_view text) {
  std::size_t lineBreak = text.find('\n');
  // Example: the export string has no '\n', so it splits at its backslash into status text and
  // tool tip. The help string has neither, so it yields an empty tool tip.
  if (lineBreak == std::string_view::npos) lineBreak = text.find('\\');
  if (lineBreak == std::string_view::npos) return {std::string(text), {}};
  return {std::string(text.substr(0, lineBreak)), std::string(text.substr(lineBreak + 1))};
}

std::string TongCommandLabel(const TongCommand& command) {
  // The help command has no tool tip, so its own label serves; a command with neither label nor
  // text gets an empty label.
  if (command.menuLabel != nullptr) return command.menuLabel;
  return command.text != nullptr ? SplitCommandString(command.text).toolTip : std::string();
}

bool IsTongCommandEnabled(int id, const TongCommandState& s) {
  // idle means neither a preview nor an export is running, and most editing commands require it.
  const bool idle = !s.previewing && !s.exporting;
  switch (id) {
    case kCmdAddMovie:
    case kCmdMakeBlock:
    case kCmdAddBlock:
    case kCmdAddPicture:
    case kCmdAddAudio:
    case kCmdMakeQvo:
    case kCmdFileSave:
    case kCmdFileSaveAs: return s.setUp && idle;
    case kCmdLayerBack: return idle && s.objectSelected && s.selectedHasPredecessor;
    case kCmdLayerForward:
    case kCmdToBack:
    case kCmdToFront: return idle && s.objectSelected && s.selectedHasSuccessor;
    case kCmdDeleteObject: return s.setUp && idle && s.objectSelected;
    case kCmdStartHere: return idle && s.objectSelected && !s.selectedStartIsCurrent;
    case kCmdFramePictures: return idle && s.objectSelected && s.selectedIsMovie;
    case kCmdExtendToEnd:
    case kCmdTransparent: return idle && s.objectSelected;
    // Preview and its stop also wait while the preview panel is busy, and both are refused during
    // an export.
    case kCmdPreview: return s.setUp && !s.exporting && !s.previewing && !s.previewPanelBusy;
    case kCmdStopPreview: return !s.exporting && s.previewing && !s.previewPanelBusy;
    case kCmdExport:
    case kCmdSaveProject: return s.setUp && !s.previewing && !s.exporting;
    case kCmdNewProject:
    case kCmdOpenProject:
    case kCmdWebMovie:
    case kCmdPlayQmv: return idle;
    case kCmdStopExport: return s.setUp && s.exporting;
    case kCmdFileNew:
    case kCmdFileOpen: return idle;  // a running export still reads the objects
    case kCmdFileClose: return false;  // a single document is never closed alone
    case kCmdHelp:
    case kCmdAudioSync:
    case kCmdAppAbout:
    case kCmdAppExit: return true;
    // Any id not listed, including one outside the table, is disabled.
    default: return false;
  }
}

bool IsTongCommandChecked(int id, const TongCommandState& state) {
  // Only the transparent command ever shows a check, and only while the selected object is
  // transparent.
  return id == kCmdTransparent && state.objectSelected && state.selectedTransparent;
}
