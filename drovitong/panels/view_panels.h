#pragma once
// Puts the preview window (over the stage, shown by Play) and the transport
// (in the preview panel's place) into the stage view, the transport's item
// being the project's selected object, and plugs in the view's commands
// that ask through this folder's dialogs: the frame pictures (32778) and loading a picture block
// at a chosen rate (32780). The panels live as long as the view.
#include <memory>

class CDroviTongView;
class CPreviewWindow;
class CTransportControl;
class CTransportPanel;
struct BlockLoadRequest;
struct WorkFolders;

struct ViewPanels {
  CPreviewWindow* preview = nullptr;
  CTransportPanel* transport = nullptr;
  CTransportControl* control = nullptr;  // owned by the transport panel's parent place
};

// folders must outlive the view.
ViewPanels InstallViewPanels(CDroviTongView& view, WorkFolders& folders);

// The two commands alone, for callers that build their own panels.
void RunFramePictureExport(CDroviTongView& view, const WorkFolders& folders);
void RunBlockLoad(CDroviTongView& view, WorkFolders& folders);
// Adds the block of a load request at its rate (the block tells why it cannot
// open; a project that refuses it gets kAddFailedFormat).
void AddLoadedBlock(CDroviTongView& view, const BlockLoadRequest& request);
