#pragma once
// The skin table: every picture the skinned controls paint, keyed by program
// and resource id, with its size and how it is drawn. The generator
// (tools/make_skin.cpp, run by scripts/make-skin) draws each row into
// resources/skin/<program>/<id>.png; skin_bitmaps.h loads them back.
// One id may name different pictures in different programs.
#include <span>

enum class ESkinProgram { kDrovi, kDroviTong, kDroviPlayer };

// How a picture is drawn. A button set is one row per state picture, all
// drawn from the same caption or icon.
enum class ESkinKind {
  kSliderThumb,       // the 8 × 8 thumb every slider shares
  kTrackHorizontal,   // a slider's groove, left to right
  kTrackVertical,     // a slider's groove, top to bottom
  kButtonNormal,      // four-state button: normal
  kButtonPressed,     //   pressed
  kButtonHover,       //   hover
  kButtonDisabled,    //   disabled
  kToggleOffNormal,   // six-state toggle button: off, normal
  kToggleOnNormal,    //   on, normal
  kTogglePressed,     //   pressed
  kToggleOffHover,    //   off, hover
  kToggleOnHover,     //   on, hover
  kToggleDisabled,    //   disabled
  kPanelNormal,       // 30 × 30 panel button with a colour well: normal
  kPanelPressed,      //   pressed
  kPanelHover,        //   hover (also "selected")
  kPanelDisabled,     //   disabled
  kCursor,            // 32 × 32 mouse cursor: the icon on the page grey, which the
                      // program makes transparent; hot spot at the top left
  kPlayerGlyph,       // the web player's bar buttons, pause mark and hand cursor,
                      // drawn by id (widgets/skin_player_art.h)
};

// Drawn instead of a caption.
enum class ESkinIcon { kNone, kPen, kFill, kHighlighter, kLine, kBox, kCircle };

struct SkinPicture {
  ESkinProgram program;
  int id;
  int width;
  int height;
  ESkinKind kind;
  const char* caption;  // UTF-8, or nullptr when an icon is drawn
  ESkinIcon icon;
};

// Every row, in table order.
std::span<const SkinPicture> SkinTable();

// The row of an id in a program, or nullptr.
const SkinPicture* FindSkinPicture(ESkinProgram program, int id);

// "drovi", "drovitong", "droviplayer": the program's folder under resources/skin/.
const char* SkinProgramFolder(ESkinProgram program);

// The colour well of the panel pictures, as (left, top, right, bottom) with
// right and bottom excluded: where a page puts its swatch.
inline constexpr int kPanelWellLeft = 6;
inline constexpr int kPanelWellTop = 21;
inline constexpr int kPanelWellRight = 24;
inline constexpr int kPanelWellBottom = 27;
