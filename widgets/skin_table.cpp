#include "widgets/skin_table.h"

#include <iterator>

namespace {

using enum ESkinKind;
constexpr ESkinProgram kDrovi = ESkinProgram::kDrovi;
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

    // Movie-recording page: the background (a plain plate), the seek bar's
    // track and the level sliders' track.
    {kDrovi, 146, 410, 520, kButtonDisabled, nullptr, kNoIcon},
    {kDrovi, 478, 360, 20, kTrackHorizontal, nullptr, kNoIcon},
    {kDrovi, 476, 124, 16, kTrackHorizontal, nullptr, kNoIcon},

    // Movie-recording page buttons: normal, pressed, hover, disabled.
    // tab 1110 "영화편집하기".
    {kDrovi, 600, 100, 30, kButtonNormal, "영화편집하기", kNoIcon},
    {kDrovi, 601, 100, 30, kButtonPressed, "영화편집하기", kNoIcon},
    {kDrovi, 602, 100, 30, kButtonHover, "영화편집하기", kNoIcon},
    {kDrovi, 603, 100, 30, kButtonDisabled, "영화편집하기", kNoIcon},
    // tab 1020 "강의제작하기".
    {kDrovi, 604, 100, 30, kButtonNormal, "강의제작하기", kNoIcon},
    {kDrovi, 605, 100, 30, kButtonPressed, "강의제작하기", kNoIcon},
    {kDrovi, 606, 100, 30, kButtonHover, "강의제작하기", kNoIcon},
    {kDrovi, 607, 100, 30, kButtonDisabled, "강의제작하기", kNoIcon},
    // 1117 "도움말".
    {kDrovi, 608, 70, 26, kButtonNormal, "도움말", kNoIcon},
    {kDrovi, 609, 70, 26, kButtonPressed, "도움말", kNoIcon},
    {kDrovi, 610, 70, 26, kButtonHover, "도움말", kNoIcon},
    {kDrovi, 611, 70, 26, kButtonDisabled, "도움말", kNoIcon},
    // 1001 "영화설정".
    {kDrovi, 612, 78, 26, kButtonNormal, "영화설정", kNoIcon},
    {kDrovi, 613, 78, 26, kButtonPressed, "영화설정", kNoIcon},
    {kDrovi, 614, 78, 26, kButtonHover, "영화설정", kNoIcon},
    {kDrovi, 615, 78, 26, kButtonDisabled, "영화설정", kNoIcon},
    // 1012 "음악파일".
    {kDrovi, 616, 78, 26, kButtonNormal, "음악파일", kNoIcon},
    {kDrovi, 617, 78, 26, kButtonPressed, "음악파일", kNoIcon},
    {kDrovi, 618, 78, 26, kButtonHover, "음악파일", kNoIcon},
    {kDrovi, 619, 78, 26, kButtonDisabled, "음악파일", kNoIcon},
    // 1004 "배경그림".
    {kDrovi, 620, 78, 26, kButtonNormal, "배경그림", kNoIcon},
    {kDrovi, 621, 78, 26, kButtonPressed, "배경그림", kNoIcon},
    {kDrovi, 622, 78, 26, kButtonHover, "배경그림", kNoIcon},
    {kDrovi, 623, 78, 26, kButtonDisabled, "배경그림", kNoIcon},
    // 1016 "저장파일".
    {kDrovi, 624, 78, 26, kButtonNormal, "저장파일", kNoIcon},
    {kDrovi, 625, 78, 26, kButtonPressed, "저장파일", kNoIcon},
    {kDrovi, 626, 78, 26, kButtonHover, "저장파일", kNoIcon},
    {kDrovi, 627, 78, 26, kButtonDisabled, "저장파일", kNoIcon},
    // 1017 "복구/보정".
    {kDrovi, 628, 78, 26, kButtonNormal, "복구/보정", kNoIcon},
    {kDrovi, 629, 78, 26, kButtonPressed, "복구/보정", kNoIcon},
    {kDrovi, 630, 78, 26, kButtonHover, "복구/보정", kNoIcon},
    {kDrovi, 631, 78, 26, kButtonDisabled, "복구/보정", kNoIcon},
    // 1118 "캠켜기".
    {kDrovi, 632, 56, 26, kButtonNormal, "캠켜기", kNoIcon},
    {kDrovi, 633, 56, 26, kButtonPressed, "캠켜기", kNoIcon},
    {kDrovi, 634, 56, 26, kButtonHover, "캠켜기", kNoIcon},
    {kDrovi, 635, 56, 26, kButtonDisabled, "캠켜기", kNoIcon},
    // 1119 "캠전환".
    {kDrovi, 636, 56, 26, kButtonNormal, "캠전환", kNoIcon},
    {kDrovi, 637, 56, 26, kButtonPressed, "캠전환", kNoIcon},
    {kDrovi, 638, 56, 26, kButtonHover, "캠전환", kNoIcon},
    {kDrovi, 639, 56, 26, kButtonDisabled, "캠전환", kNoIcon},
    // 1120 "마이크".
    {kDrovi, 640, 56, 26, kButtonNormal, "마이크", kNoIcon},
    {kDrovi, 641, 56, 26, kButtonPressed, "마이크", kNoIcon},
    {kDrovi, 642, 56, 26, kButtonHover, "마이크", kNoIcon},
    {kDrovi, 643, 56, 26, kButtonDisabled, "마이크", kNoIcon},
    // 1122 "영화소거".
    {kDrovi, 650, 56, 26, kButtonNormal, "영화소거", kNoIcon},
    {kDrovi, 651, 56, 26, kButtonPressed, "영화소거", kNoIcon},
    {kDrovi, 652, 56, 26, kButtonHover, "영화소거", kNoIcon},
    {kDrovi, 653, 56, 26, kButtonDisabled, "영화소거", kNoIcon},
    // 1123 "음악소거".
    {kDrovi, 654, 56, 26, kButtonNormal, "음악소거", kNoIcon},
    {kDrovi, 655, 56, 26, kButtonPressed, "음악소거", kNoIcon},
    {kDrovi, 656, 56, 26, kButtonHover, "음악소거", kNoIcon},
    {kDrovi, 657, 56, 26, kButtonDisabled, "음악소거", kNoIcon},
    // 1127 "크로마키".
    {kDrovi, 658, 56, 26, kButtonNormal, "크로마키", kNoIcon},
    {kDrovi, 659, 56, 26, kButtonPressed, "크로마키", kNoIcon},
    {kDrovi, 660, 56, 26, kButtonHover, "크로마키", kNoIcon},
    {kDrovi, 661, 56, 26, kButtonDisabled, "크로마키", kNoIcon},
    // 1010 "재생".
    {kDrovi, 662, 56, 24, kButtonNormal, "재생", kNoIcon},
    {kDrovi, 663, 56, 24, kButtonPressed, "재생", kNoIcon},
    {kDrovi, 664, 56, 24, kButtonHover, "재생", kNoIcon},
    {kDrovi, 665, 56, 24, kButtonDisabled, "재생", kNoIcon},
    // 1011 "일시정지".
    {kDrovi, 666, 56, 24, kButtonNormal, "일시정지", kNoIcon},
    {kDrovi, 667, 56, 24, kButtonPressed, "일시정지", kNoIcon},
    {kDrovi, 668, 56, 24, kButtonHover, "일시정지", kNoIcon},
    {kDrovi, 669, 56, 24, kButtonDisabled, "일시정지", kNoIcon},
    // 1013 "정지".
    {kDrovi, 670, 56, 24, kButtonNormal, "정지", kNoIcon},
    {kDrovi, 671, 56, 24, kButtonPressed, "정지", kNoIcon},
    {kDrovi, 672, 56, 24, kButtonHover, "정지", kNoIcon},
    {kDrovi, 673, 56, 24, kButtonDisabled, "정지", kNoIcon},
    // 1014 "10초앞".
    {kDrovi, 674, 56, 24, kButtonNormal, "10초앞", kNoIcon},
    {kDrovi, 675, 56, 24, kButtonPressed, "10초앞", kNoIcon},
    {kDrovi, 676, 56, 24, kButtonHover, "10초앞", kNoIcon},
    {kDrovi, 677, 56, 24, kButtonDisabled, "10초앞", kNoIcon},
    // 1015 "10초뒤".
    {kDrovi, 678, 56, 24, kButtonNormal, "10초뒤", kNoIcon},
    {kDrovi, 679, 56, 24, kButtonPressed, "10초뒤", kNoIcon},
    {kDrovi, 680, 56, 24, kButtonHover, "10초뒤", kNoIcon},
    {kDrovi, 681, 56, 24, kButtonDisabled, "10초뒤", kNoIcon},
    // 1111 "종료위치".
    {kDrovi, 682, 56, 24, kButtonNormal, "종료위치", kNoIcon},
    {kDrovi, 683, 56, 24, kButtonPressed, "종료위치", kNoIcon},
    {kDrovi, 684, 56, 24, kButtonHover, "종료위치", kNoIcon},
    {kDrovi, 685, 56, 24, kButtonDisabled, "종료위치", kNoIcon},
    // 1038 "구간설정".
    {kDrovi, 686, 56, 24, kButtonNormal, "구간설정", kNoIcon},
    {kDrovi, 687, 56, 24, kButtonPressed, "구간설정", kNoIcon},
    {kDrovi, 688, 56, 24, kButtonHover, "구간설정", kNoIcon},
    {kDrovi, 689, 56, 24, kButtonDisabled, "구간설정", kNoIcon},
    // 1002 "녹화시작".
    {kDrovi, 690, 100, 28, kButtonNormal, "녹화시작", kNoIcon},
    {kDrovi, 691, 100, 28, kButtonPressed, "녹화시작", kNoIcon},
    {kDrovi, 692, 100, 28, kButtonHover, "녹화시작", kNoIcon},
    {kDrovi, 693, 100, 28, kButtonDisabled, "녹화시작", kNoIcon},
    // 1003 "녹화중지".
    {kDrovi, 694, 100, 28, kButtonNormal, "녹화중지", kNoIcon},
    {kDrovi, 695, 100, 28, kButtonPressed, "녹화중지", kNoIcon},
    {kDrovi, 696, 100, 28, kButtonHover, "녹화중지", kNoIcon},
    {kDrovi, 697, 100, 28, kButtonDisabled, "녹화중지", kNoIcon},
    // 1121 "에코우": off normal, on normal, pressed, off hover, on hover, disabled.
    {kDrovi, 644, 56, 26, kToggleOffNormal, "에코우", kNoIcon},
    {kDrovi, 645, 56, 26, kToggleOnNormal, "에코우", kNoIcon},
    {kDrovi, 646, 56, 26, kTogglePressed, "에코우", kNoIcon},
    {kDrovi, 647, 56, 26, kToggleOffHover, "에코우", kNoIcon},
    {kDrovi, 648, 56, 26, kToggleOnHover, "에코우", kNoIcon},
    {kDrovi, 649, 56, 26, kToggleDisabled, "에코우", kNoIcon},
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
