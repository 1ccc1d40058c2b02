#pragma once
// Who the player library is: its type library, dispatch interface, classes,
// ProgIDs and the component categories that mark the control safe for pages.
// Identifiers are written without braces, as kPlayerClassId is; the store's
// records put them in braces ("CLSID\{...}").
#include <array>
#include <cstdint>

#include "platform/product.h"

namespace player_identity {

// The type library.
inline constexpr const char* kTypeLibName = "DROVIPLAYERLib";
inline constexpr const char* kTypeLibId = "FE666DF1-2F1F-4291-8A26-D68ED811F770";
inline constexpr int kTypeLibVersionMajor = 1;
inline constexpr int kTypeLibVersionMinor = 0;
inline constexpr const char* kTypeLibVersion = "1.0";
inline constexpr std::uint32_t kTypeLibLcid = 0x409;
inline constexpr const char* kTypeLibHelpFile = "DroviPlayer.hlp";
inline constexpr const char* kTypeLibDoc = "DroviPlayer ActiveX Control module";
inline constexpr int kTypeLibResourceId = 1;

// The dispatch interface: the ten methods below, no properties.
inline constexpr const char* kDispatchName = "_DDroviPlayer";
inline constexpr const char* kDispatchId = "0228DF88-3462-4242-9C41-0B76B3012C83";
inline constexpr const char* kDispatchDoc = "Dispatch interface for DroviPlayer Control";

// The event interface; the control fires no events.
inline constexpr const char* kEventsName = "_DDroviPlayerEvents";
inline constexpr const char* kEventsId = "5A3315A2-AC50-4C01-8D19-F30EC2A09F48";
inline constexpr const char* kEventsDoc = "Event interface for DroviPlayer Control";

// The control class.
inline constexpr const char* kControlName = "DroviPlayer";
inline constexpr const char* kControlClassId = kPlayerClassId;
inline constexpr const char* kControlDoc = "DroviPlayer Control";
inline constexpr const char* kControlProgId = "DROVIPLAYER.DroviPlayerCtrl.1";
inline constexpr int kControlTypeNameString = 1;
inline constexpr const char* kControlTypeName = "DroviPlayer Control";
inline constexpr int kToolboxBitmapId = 1;
inline constexpr int kToolboxBitmapWidth = 16;
inline constexpr int kToolboxBitmapHeight = 15;
inline constexpr int kToolboxBitmapColours = 16;
inline constexpr const char* kThreadingModel = "Apartment";
// Set client site first, inside-out, activate when visible, cannot link
// inside, recompose on resize.
inline constexpr std::uint32_t kMiscStatus = 0x20191;

// The property page class.
inline constexpr const char* kPageName = "CDroviPlayerPropPage";
inline constexpr const char* kPageClassId = "118FFDD0-7560-4868-8744-408126F90849";
inline constexpr const char* kPageProgId = "DROVIPLAYER.DroviPlayerPropPage.1";
inline constexpr int kPageTypeNameString = 2;
inline constexpr const char* kPageTypeName = "DroviPlayer Property Page";
inline constexpr int kPageCaptionString = 200;
inline constexpr const char* kPageCaption = "General";

// The component categories the control implements.
struct ComponentCategory {
  const char* id;
  const char* description;
};
inline constexpr std::array<ComponentCategory, 2> kCategories = {{
    {"7DD95801-9882-11CF-9FA9-00AA006C42C4", "Controls that are safely scriptable"},
    {"7DD95802-9882-11CF-9FA9-00AA006C42C4",
     "Controls safely initializable from persistent data"},
}};

// The dispatch methods; DISPID n is kMethodNames[n - 1].
enum EPlayerDispId : long {
  kDispGetTakeTotal = 1,
  kDispPlay = 2,
  kDispPause = 3,
  kDispSetPos = 4,
  kDispGetTotalTime = 5,
  kDispGetCurrentPos = 6,
  kDispFullScreen = 7,
  kDispShowSubNail = 8,
  kDispSoundOff = 9,
  kDispSoundOn = 10,
};
inline constexpr std::array<const char*, 10> kMethodNames = {
    "GetTakeTotal", "Play",       "Pause",       "SetPos",  "GetTotalTime",
    "GetCurrentPos", "FullScreen", "ShowSubNail", "SoundOff", "SoundOn",
};
// SetPos's one long parameter.
inline constexpr const char* kSetPosParameter = "pos";

}  // namespace player_identity
