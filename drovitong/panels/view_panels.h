#pragma once
// Puts the preview window (over the stage, shown by Play), the transport
// (in the preview panel's place; its item is the project's selected
// object), the effect panel (above the transport: the view gives both one
// place; its object is the timeline's selection and its action list follows
// the current position) and the timeline panel (in its place) into the
// stage view, and plugs in the view's commands that ask through this
// folder's dialogs: the frame pictures (32778) and loading a picture block
// at a chosen rate (32780). The panels live as long as the view.
#include <memory>

class CDroviTongView;
class CEffectPanelDlg;
class CPreviewWindow;
class CTransportControl;
class CTimelinePanelDlg;
class CTransportPanel;
struct BlockLoadRequest;
struct WorkFolders;

struct ViewPanels {
  CPreviewWindow* preview = nullptr;
  CTransportPanel* transport = nullptr;
  CTransportControl* control = nullptr;  // owned by the transport panel's parent place
  CTimelinePanelDlg* timeline = nullptr;
  CEffectPanelDlg* effect = nullptr;
};

// The effect windows' two samples, in the software folder.
inline constexpr const char* kEffectSamplePicture = "frame.jpg";
inline constexpr const char* kEffectSamplePrevious = "frame2.jpg";

// folders must outlive the view.
ViewPanels InstallViewPanels(CDroviTongView& view, WorkFolders& folders);

// The two commands alone, for callers that build their own panels.
void RunFramePictureExport(CDroviTongView& view, const WorkFolders& folders);
void RunBlockLoad(CDroviTongView& view, WorkFolders& folders);
// Adds the block of a load request at its rate (the block tells why it cannot
// open; a project that refuses it gets kAddFailedFormat).
void AddLoadedBlock(CDroviTongView& view, const BlockLoadRequest& request);
