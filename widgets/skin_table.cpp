#include "widgets/skin_table.h"

#include <iterator>

namespace {

using enum ESkinKind;
constexpr ESkinProgram kDrovi = ESkinProgram::kDrovi;
constexpr ESkinProgram kDroviTong = ESkinProgram::kDroviTong;
constexpr ESkinIcon kNoIcon = ESkinIcon::kNone;

// Page issues add their rows here. Ids from 900 up are the suite's own sets
// that no page template names; the widget tests and the gallery use them.
constexpr SkinPicture kTable[] = {
    // The thumb of every slider.
    {kDrovi, 433, 8, 8, kSliderThumb, nullptr, kNoIcon},

    // Movie list page, button 1109 "영화만들기": normal, pressed, hover, disabled.
    {kDrovi, 290, 100, 30, kButtonNormal, "영화만들기", kNoIcon},
    {kDrovi, 292, 100, 30, kButtonPressed, "영화만들기", kNoIcon},
    {kDrovi, 289, 100, 30, kButtonHover, "영화만들기", kNoIcon},
    {kDrovi, 291, 100, 30, kButtonDisabled, "영화만들기", kNoIcon},

    // A toggle set: off normal, on normal, pressed, off hover, on hover, disabled.
    {kDrovi, 901, 100, 30, kToggleOffNormal, "마이크에코우", kNoIcon},
    {kDrovi, 902, 100, 30, kToggleOnNormal, "마이크에코우", kNoIcon},
    {kDrovi, 903, 100, 30, kTogglePressed, "마이크에코우", kNoIcon},
    {kDrovi, 904, 100, 30, kToggleOffHover, "마이크에코우", kNoIcon},
    {kDrovi, 905, 100, 30, kToggleOnHover, "마이크에코우", kNoIcon},
    {kDrovi, 906, 100, 30, kToggleDisabled, "마이크에코우", kNoIcon},

    // A four-state set drawn from an icon.
    {kDrovi, 907, 30, 30, kButtonNormal, nullptr, ESkinIcon::kFill},
    {kDrovi, 908, 30, 30, kButtonPressed, nullptr, ESkinIcon::kFill},
    {kDrovi, 909, 30, 30, kButtonHover, nullptr, ESkinIcon::kFill},
    {kDrovi, 910, 30, 30, kButtonDisabled, nullptr, ESkinIcon::kFill},

    // A panel set with the pen: states 0-3.
    {kDrovi, 911, 30, 30, kPanelNormal, nullptr, ESkinIcon::kPen},
    {kDrovi, 912, 30, 30, kPanelPressed, nullptr, ESkinIcon::kPen},
    {kDrovi, 913, 30, 30, kPanelHover, nullptr, ESkinIcon::kPen},
    {kDrovi, 914, 30, 30, kPanelDisabled, nullptr, ESkinIcon::kPen},

    // Slider tracks for a travel of 80 pixels from 37.
    {kDrovi, 921, 132, 16, kTrackHorizontal, nullptr, kNoIcon},
    {kDrovi, 922, 16, 132, kTrackVertical, nullptr, kNoIcon},

    // DroviTong: the program's icon, then the timeline rows' icons of
    // movies, audio objects, and picture blocks and pictures (20 x 20).
    {kDroviTong, 128, 32, 32, kButtonNormal, "통", kNoIcon},
    {kDroviTong, 134, 20, 20, kButtonNormal, "영", kNoIcon},
    {kDroviTong, 135, 20, 20, kButtonNormal, "음", kNoIcon},
    {kDroviTong, 136, 20, 20, kButtonNormal, "그", kNoIcon},
};

}  // namespace

std::span<const SkinPicture> SkinTable() { return kTable; }

const SkinPicture* FindSkinPicture(ESkinProgram program, int id) {
  for (const SkinPicture& row : kTable)
    if (row.program == program && row.id == id) return &row;
  return nullptr;
}

const char* SkinProgramFolder(ESkinProgram program) {
  switch (program) {
    case ESkinProgram::kDrovi: return "drovi";
    case ESkinProgram::kDroviTong: return "drovitong";
    case ESkinProgram::kDroviPlayer: return "droviplayer";
  }
  return "drovi";
}
