// The command strings split into status text and tool tip, and the one
// update function over the editor's states.
#include "drovitong/tong_commands.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(TongCommandsTest, StringsSplitAtTheirLineBreak) {
  struct Case {
    int id;
    const char* status;
    const char* tip;
  };
  const Case cases[] = {
      {kCmdAddMovie, "AVI 동영상 객체를 설정합니다.", "동영상객체"},
      {kCmdTransparent, "검정색(R:0,G:0,B:0)을 제외한 색을 출력합니다. ", "배경투영"},
      {kCmdExport, "파일을 묶어서 AVI 파일로 만듭니다.", "내보내기"},  // a backslash for the line break
      {kCmdHelp, "도움말 파일을 보여줍니다.", ""},
      {kCmdFileNew, "새 문서를 작성합니다", "새 파일"},
      {kCmdAppAbout, "프로그램 정보와 버전 번호, 저작권을 표시합니다", "정보"},
  };
  for (const Case& c : cases) {
    const TongCommand* command = FindTongCommand(c.id);
    ASSERT_NE(command, nullptr) << c.id;
    const CommandStrings strings = SplitCommandString(command->text);
    EXPECT_EQ(strings.statusText, c.status) << c.id;
    EXPECT_EQ(strings.toolTip, c.tip) << c.id;
  }
  // Every command has a label for its menu, and ids are unique.
  std::set<int> ids;
  for (const TongCommand& command : TongCommands()) {
    EXPECT_FALSE(TongCommandLabel(command).empty()) << command.id;
    EXPECT_TRUE(ids.insert(command.id).second) << command.id;
  }
  EXPECT_EQ(TongCommandLabel(*FindTongCommand(kCmdExport)), "내보내기");
}

TongCommandState SetUpIdle() {
  TongCommandState state;
  state.setUp = true;
  return state;
}

TEST(TongCommandsTest, TheUpdateFunctionFollowsTheEditorsState) {
  const TongCommandState fresh;  // the start-up document: not set up
  TongCommandState idle = SetUpIdle();
  TongCommandState previewing = SetUpIdle();
  previewing.previewing = true;
  TongCommandState exporting = SetUpIdle();
  exporting.exporting = true;
  TongCommandState selected = SetUpIdle();
  selected.objectSelected = true;
  TongCommandState first = selected;  // the first object: no predecessor, a successor
  first.selectedHasSuccessor = true;
  TongCommandState movie = selected;
  movie.selectedIsMovie = true;
  TongCommandState atStart = selected;
  atStart.selectedStartIsCurrent = true;
  TongCommandState previewingSelected = first;
  previewingSelected.previewing = true;
  TongCommandState exportingSelected = movie;
  exportingSelected.exporting = true;
  TongCommandState panelBusy = SetUpIdle();
  panelBusy.previewPanelBusy = true;

  struct Case {
    const char* what;
    const TongCommandState& state;
    std::set<int> enabled;
  };
  const std::set<int> always = {kCmdHelp, kCmdAudioSync, kCmdAppAbout, kCmdAppExit};
  auto with = [&](std::set<int> more) {
    more.insert(always.begin(), always.end());
    return more;
  };
  const std::set<int> idleCommands = {kCmdNewProject, kCmdOpenProject, kCmdWebMovie, kCmdPlayQmv, kCmdFileNew,
                                      kCmdFileOpen};
  const std::set<int> setUpIdle = {kCmdAddMovie, kCmdMakeBlock, kCmdAddBlock, kCmdAddPicture, kCmdAddAudio,
                                   kCmdMakeQvo,  kCmdFileSave,  kCmdFileSaveAs, kCmdPreview,  kCmdExport,
                                   kCmdSaveProject};
  auto join = [](std::set<int> a, const std::set<int>& b) {
    a.insert(b.begin(), b.end());
    return a;
  };
  const Case cases[] = {
      {"not set up", fresh, with(idleCommands)},
      {"set up", idle, with(join(idleCommands, setUpIdle))},
      {"previewing", previewing, with({kCmdStopPreview})},
      // New and Open would free the objects the export reads.
      {"exporting", exporting, with({kCmdStopExport})},
      {"previewing with a selection", previewingSelected, with({kCmdStopPreview})},
      {"exporting with a selection", exportingSelected, with({kCmdStopExport})},
      {"an object selected", selected,
       with(join(join(idleCommands, setUpIdle), {kCmdDeleteObject, kCmdStartHere, kCmdExtendToEnd, kCmdTransparent}))},
      {"the first object", first,
       with(join(join(idleCommands, setUpIdle), {kCmdDeleteObject, kCmdStartHere, kCmdExtendToEnd, kCmdTransparent,
                                                  kCmdLayerForward, kCmdToBack, kCmdToFront}))},
      {"a movie", movie,
       with(join(join(idleCommands, setUpIdle),
                 {kCmdDeleteObject, kCmdStartHere, kCmdExtendToEnd, kCmdTransparent, kCmdFramePictures}))},
      {"starting here", atStart,
       with(join(join(idleCommands, setUpIdle), {kCmdDeleteObject, kCmdExtendToEnd, kCmdTransparent}))},
      {"the preview panel busy", panelBusy, [&] {
         std::set<int> set = with(join(idleCommands, setUpIdle));
         set.erase(kCmdPreview);
         return set;
       }()},
  };
  for (const Case& c : cases) {
    std::set<int> enabled;
    for (const TongCommand& command : TongCommands())
      if (IsTongCommandEnabled(command.id, c.state)) enabled.insert(command.id);
    EXPECT_EQ(enabled, c.enabled) << c.what;
  }
  TongCommandState transparent = selected;
  transparent.selectedTransparent = true;
  EXPECT_TRUE(IsTongCommandChecked(kCmdTransparent, transparent));
  EXPECT_FALSE(IsTongCommandChecked(kCmdTransparent, selected));
  EXPECT_FALSE(IsTongCommandChecked(kCmdPreview, transparent));
}

}  // namespace
