/*
 * Holds one fixed table of skin pictures for the three programs and answers lookups on it. A row
 * names its program and id, two size numbers, a kind (a button, panel or toggle state, a slider
 * track or thumb, a cursor or a player glyph), an optional label and an optional icon. It holds no
 * pixels, so whatever draws a picture works from these fields. SkinTable hands out the whole
 * table, FindSkinPicture one row by program and id, and SkinProgramFolder a folder name for a
 * program. The table is constexpr and never changes, so pointers into it stay valid for the
 * program's life.
 */
#include "widgets/skin_table.h"

#include <iterator>

namespace {

using enum ESkinKind;
// These four constants only shorten the rows below. Together with the using enum line, they let
// each row name its program, kind and missing icon without qualification. They sit in the
// anonymous namespace, so nothing outside this file sees them.
constexpr ESkinProgram kDrovi = ESkinProgram::kDrovi;
// kDroviTong rows reuse some kDrovi ids for pictures of their own, which is why a lookup needs the
// program as well as the id.
constexpr ESkinProgram kDroviTong = ESkinProgram::kDroviTong;
// kDroviPlayer rows other than bitmap 1 are kPlayerGlyph with neither label nor icon, so only the
// id and size set them apart. 166 is 32 × 32, 201 is 72 × 72, 202 to 205 are 12 × 12, and 206 is
// 30 × 12.
constexpr ESkinProgram kDroviPlayer = ESkinProgram::kDroviPlayer;
// kNoIcon marks a row drawn with no icon. Such rows either carry a label, as the text buttons do,
// or carry neither label nor icon, as the plates 240, 146 and 144, the tracks, the thumb 433 and
// the small pictures 395, 401 and 398 do.
constexpr ESkinIcon kNoIcon = ESkinIcon::kNone;

// Page issues add their rows here. Ids from 900 up are the suite's own sets
// that no page template names; the widget tests and the gallery use them.
constexpr SkinPicture kTable[] = {
    // The whiteboard's panel buttons: pen, highlighter and fill, each normal,
    // pressed, hover, disabled.
    {kDrovi, 870, 30, 30, kPanelNormal, nullptr, ESkinIcon::kPen},
    {kDrovi, 871, 30, 30, kPanelPressed, nullptr, ESkinIcon::kPen},
    {kDrovi, 872, 30, 30, kPanelHover, nullptr, ESkinIcon::kPen},
    {kDrovi, 873, 30, 30, kPanelDisabled, nullptr, ESkinIcon::kPen},
    {kDrovi, 874, 30, 30, kPanelNormal, nullptr, ESkinIcon::kHighlighter},
    {kDrovi, 875, 30, 30, kPanelPressed, nullptr, ESkinIcon::kHighlighter},
    {kDrovi, 876, 30, 30, kPanelHover, nullptr, ESkinIcon::kHighlighter},
    {kDrovi, 877, 30, 30, kPanelDisabled, nullptr, ESkinIcon::kHighlighter},
    {kDrovi, 878, 30, 30, kPanelNormal, nullptr, ESkinIcon::kFill},
    {kDrovi, 879, 30, 30, kPanelPressed, nullptr, ESkinIcon::kFill},
    {kDrovi, 880, 30, 30, kPanelHover, nullptr, ESkinIcon::kFill},
    {kDrovi, 881, 30, 30, kPanelDisabled, nullptr, ESkinIcon::kFill},
    // The whiteboard's tool cursors: pen, line, box, circle, highlighter.
    {kDrovi, 890, 32, 32, kCursor, nullptr, ESkinIcon::kPen},
    {kDrovi, 891, 32, 32, kCursor, nullptr, ESkinIcon::kLine},
    {kDrovi, 892, 32, 32, kCursor, nullptr, ESkinIcon::kBox},
    {kDrovi, 893, 32, 32, kCursor, nullptr, ESkinIcon::kCircle},
    {kDrovi, 894, 32, 32, kCursor, nullptr, ESkinIcon::kHighlighter},
    // The thumb of every slider.
    {kDrovi, 433, 8, 8, kSliderThumb, nullptr, kNoIcon},

    // Movie list page, button 1109 "영화만들기": normal, pressed, hover, disabled.
    {kDrovi, 290, 100, 30, kButtonNormal, "영화만들기", kNoIcon},
    {kDrovi, 292, 100, 30, kButtonPressed, "영화만들기", kNoIcon},
    {kDrovi, 289, 100, 30, kButtonHover, "영화만들기", kNoIcon},
    {kDrovi, 291, 100, 30, kButtonDisabled, "영화만들기", kNoIcon},

    // Movie list page: the background, its light plate drawn as a panel
    // picture (the panel's colour well lies under button 1110).
    {kDrovi, 240, 410, 520, kPanelNormal, nullptr, kNoIcon},
    // Movie list page, button 1114 (open project): normal, pressed, hover, disabled.
    {kDrovi, 269, 30, 30, kButtonNormal, "열기", kNoIcon},
    {kDrovi, 270, 30, 30, kButtonPressed, "열기", kNoIcon},
    {kDrovi, 272, 30, 30, kButtonHover, "열기", kNoIcon},
    {kDrovi, 271, 30, 30, kButtonDisabled, "열기", kNoIcon},
    // Movie list page, button 1113 (new project): normal, pressed, hover, disabled.
    {kDrovi, 284, 30, 30, kButtonNormal, "신규", kNoIcon},
    {kDrovi, 282, 30, 30, kButtonPressed, "신규", kNoIcon},
    {kDrovi, 281, 30, 30, kButtonHover, "신규", kNoIcon},
    {kDrovi, 283, 30, 30, kButtonDisabled, "신규", kNoIcon},
    // Movie list page, button 1115 (save project): normal, pressed, hover, disabled.
    {kDrovi, 278, 30, 30, kButtonNormal, "저장", kNoIcon},
    {kDrovi, 279, 30, 30, kButtonPressed, "저장", kNoIcon},
    {kDrovi, 277, 30, 30, kButtonHover, "저장", kNoIcon},
    {kDrovi, 280, 30, 30, kButtonDisabled, "저장", kNoIcon},
    // Movie list page, button 1076 (join the list): normal, pressed, hover, disabled.
    {kDrovi, 287, 30, 30, kButtonNormal, "묶기", kNoIcon},
    {kDrovi, 288, 30, 30, kButtonPressed, "묶기", kNoIcon},
    {kDrovi, 285, 30, 30, kButtonHover, "묶기", kNoIcon},
    {kDrovi, 286, 30, 30, kButtonDisabled, "묶기", kNoIcon},
    // Movie list page, button 1069 (add a movie): normal, pressed, hover, disabled.
    {kDrovi, 241, 30, 30, kButtonNormal, "추가", kNoIcon},
    {kDrovi, 242, 30, 30, kButtonPressed, "추가", kNoIcon},
    {kDrovi, 243, 30, 30, kButtonHover, "추가", kNoIcon},
    {kDrovi, 244, 30, 30, kButtonDisabled, "추가", kNoIcon},
    // Movie list page, button 1070 (remove): normal, pressed, hover, disabled.
    {kDrovi, 245, 30, 30, kButtonNormal, "제거", kNoIcon},
    {kDrovi, 246, 30, 30, kButtonPressed, "제거", kNoIcon},
    {kDrovi, 248, 30, 30, kButtonHover, "제거", kNoIcon},
    {kDrovi, 247, 30, 30, kButtonDisabled, "제거", kNoIcon},
    // Movie list page, button 1071 (up): normal, pressed, hover, disabled.
    {kDrovi, 249, 30, 30, kButtonNormal, "위로", kNoIcon},
    {kDrovi, 251, 30, 30, kButtonPressed, "위로", kNoIcon},
    {kDrovi, 250, 30, 30, kButtonHover, "위로", kNoIcon},
    {kDrovi, 252, 30, 30, kButtonDisabled, "위로", kNoIcon},
    // Movie list page, button 1072 (down): normal, pressed, hover, disabled.
    {kDrovi, 253, 30, 30, kButtonNormal, "아래", kNoIcon},
    {kDrovi, 254, 30, 30, kButtonPressed, "아래", kNoIcon},
    {kDrovi, 255, 30, 30, kButtonHover, "아래", kNoIcon},
    {kDrovi, 256, 30, 30, kButtonDisabled, "아래", kNoIcon},
    // Movie list page, button 1073 (to the top): normal, pressed, hover, disabled.
    {kDrovi, 257, 30, 30, kButtonNormal, "맨위", kNoIcon},
    {kDrovi, 259, 30, 30, kButtonPressed, "맨위", kNoIcon},
    {kDrovi, 258, 30, 30, kButtonHover, "맨위", kNoIcon},
    {kDrovi, 260, 30, 30, kButtonDisabled, "맨위", kNoIcon},
    // Movie list page, button 1074 (to the bottom): normal, pressed, hover, disabled.
    {kDrovi, 261, 30, 30, kButtonNormal, "맨밑", kNoIcon},
    {kDrovi, 262, 30, 30, kButtonPressed, "맨밑", kNoIcon},
    {kDrovi, 263, 30, 30, kButtonHover, "맨밑", kNoIcon},
    {kDrovi, 264, 30, 30, kButtonDisabled, "맨밑", kNoIcon},
    // Movie list page, button 1112 (movie information): normal, pressed, hover, disabled.
    {kDrovi, 273, 30, 30, kButtonNormal, "정보", kNoIcon},
    {kDrovi, 274, 30, 30, kButtonPressed, "정보", kNoIcon},
    {kDrovi, 276, 30, 30, kButtonHover, "정보", kNoIcon},
    {kDrovi, 275, 30, 30, kButtonDisabled, "정보", kNoIcon},
    // Movie list page, button 1075 (cut / resize): normal, pressed, hover, disabled.
    {kDrovi, 265, 30, 30, kButtonNormal, "변환", kNoIcon},
    {kDrovi, 266, 30, 30, kButtonPressed, "변환", kNoIcon},
    {kDrovi, 267, 30, 30, kButtonHover, "변환", kNoIcon},
    {kDrovi, 268, 30, 30, kButtonDisabled, "변환", kNoIcon},
    // Movie list page, button 1135 (sound sync): normal, pressed, hover, disabled.
    {kDrovi, 369, 24, 23, kButtonNormal, "동기", kNoIcon},
    {kDrovi, 370, 24, 23, kButtonPressed, "동기", kNoIcon},
    {kDrovi, 371, 24, 23, kButtonHover, "동기", kNoIcon},
    {kDrovi, 372, 24, 23, kButtonDisabled, "동기", kNoIcon},
    // Movie list page, button 1110 (this page): normal, pressed, hover, disabled.
    {kDrovi, 294, 100, 30, kButtonNormal, "영화편집하기", kNoIcon},
    {kDrovi, 296, 100, 30, kButtonPressed, "영화편집하기", kNoIcon},
    {kDrovi, 293, 100, 30, kButtonHover, "영화편집하기", kNoIcon},
    {kDrovi, 295, 100, 30, kButtonDisabled, "영화편집하기", kNoIcon},
    // Movie list page, button 1111 (whiteboard): normal, pressed, hover, disabled.
    {kDrovi, 440, 100, 30, kButtonNormal, "강의제작하기", kNoIcon},
    {kDrovi, 441, 100, 30, kButtonPressed, "강의제작하기", kNoIcon},
    {kDrovi, 442, 100, 30, kButtonHover, "강의제작하기", kNoIcon},
    {kDrovi, 443, 100, 30, kButtonDisabled, "강의제작하기", kNoIcon},
    // Movie list page, button 1117 (help): normal, pressed, hover, disabled.
    {kDrovi, 462, 30, 30, kButtonNormal, "?", kNoIcon},
    {kDrovi, 463, 30, 30, kButtonPressed, "?", kNoIcon},
    {kDrovi, 465, 30, 30, kButtonHover, "?", kNoIcon},
    {kDrovi, 464, 30, 30, kButtonDisabled, "?", kNoIcon},
    // Movie list page, button 1116 (more transitions): normal, pressed, hover, disabled.
    {kDrovi, 444, 40, 11, kButtonNormal, "MORE", kNoIcon},
    {kDrovi, 445, 40, 11, kButtonPressed, "MORE", kNoIcon},
    {kDrovi, 447, 40, 11, kButtonHover, "MORE", kNoIcon},
    {kDrovi, 446, 40, 11, kButtonDisabled, "MORE", kNoIcon},
    // Join progress window, Cancel (id 2): normal, pressed, hover, disabled.
    {kDrovi, 377, 30, 28, kButtonNormal, "취소", kNoIcon},
    {kDrovi, 378, 30, 28, kButtonPressed, "취소", kNoIcon},
    {kDrovi, 379, 30, 28, kButtonHover, "취소", kNoIcon},
    {kDrovi, 380, 30, 28, kButtonDisabled, "취소", kNoIcon},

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
    // Lecture recorder page: the background (a plain plate; the level and
    // progress sliders use the movie-recording page's tracks 476 and 478).
    {kDrovi, 144, 410, 520, kButtonDisabled, nullptr, kNoIcon},
    // Lecture recorder page buttons: normal, pressed, hover, disabled.
    // 1110 "영화편집하기".
    {kDrovi, 800, 100, 30, kButtonNormal, "영화편집하기", kNoIcon},
    {kDrovi, 801, 100, 30, kButtonPressed, "영화편집하기", kNoIcon},
    {kDrovi, 802, 100, 30, kButtonHover, "영화편집하기", kNoIcon},
    {kDrovi, 803, 100, 30, kButtonDisabled, "영화편집하기", kNoIcon},
    // 1020 "종료".
    {kDrovi, 804, 100, 30, kButtonNormal, "종료", kNoIcon},
    {kDrovi, 805, 100, 30, kButtonPressed, "종료", kNoIcon},
    {kDrovi, 806, 100, 30, kButtonHover, "종료", kNoIcon},
    {kDrovi, 807, 100, 30, kButtonDisabled, "종료", kNoIcon},
    // 1117 "HELP".
    {kDrovi, 808, 70, 26, kButtonNormal, "HELP", kNoIcon},
    {kDrovi, 809, 70, 26, kButtonPressed, "HELP", kNoIcon},
    {kDrovi, 810, 70, 26, kButtonHover, "HELP", kNoIcon},
    {kDrovi, 811, 70, 26, kButtonDisabled, "HELP", kNoIcon},
    // 1002 "녹화시작".
    {kDrovi, 812, 78, 26, kButtonNormal, "녹화시작", kNoIcon},
    {kDrovi, 813, 78, 26, kButtonPressed, "녹화시작", kNoIcon},
    {kDrovi, 814, 78, 26, kButtonHover, "녹화시작", kNoIcon},
    {kDrovi, 815, 78, 26, kButtonDisabled, "녹화시작", kNoIcon},
    // 1003 "정지".
    {kDrovi, 816, 78, 26, kButtonNormal, "정지", kNoIcon},
    {kDrovi, 817, 78, 26, kButtonPressed, "정지", kNoIcon},
    {kDrovi, 818, 78, 26, kButtonHover, "정지", kNoIcon},
    {kDrovi, 819, 78, 26, kButtonDisabled, "정지", kNoIcon},
    // 1004 "파일설정".
    {kDrovi, 820, 78, 26, kButtonNormal, "파일설정", kNoIcon},
    {kDrovi, 821, 78, 26, kButtonPressed, "파일설정", kNoIcon},
    {kDrovi, 822, 78, 26, kButtonHover, "파일설정", kNoIcon},
    {kDrovi, 823, 78, 26, kButtonDisabled, "파일설정", kNoIcon},
    // 1012 "음악파일".
    {kDrovi, 824, 78, 26, kButtonNormal, "음악파일", kNoIcon},
    {kDrovi, 825, 78, 26, kButtonPressed, "음악파일", kNoIcon},
    {kDrovi, 826, 78, 26, kButtonHover, "음악파일", kNoIcon},
    {kDrovi, 827, 78, 26, kButtonDisabled, "음악파일", kNoIcon},
    // 1006 "음악동기".
    {kDrovi, 828, 78, 26, kButtonNormal, "음악동기", kNoIcon},
    {kDrovi, 829, 78, 26, kButtonPressed, "음악동기", kNoIcon},
    {kDrovi, 830, 78, 26, kButtonHover, "음악동기", kNoIcon},
    {kDrovi, 831, 78, 26, kButtonDisabled, "음악동기", kNoIcon},
    // 1001 "영화로드".
    {kDrovi, 832, 78, 26, kButtonNormal, "영화로드", kNoIcon},
    {kDrovi, 833, 78, 26, kButtonPressed, "영화로드", kNoIcon},
    {kDrovi, 834, 78, 26, kButtonHover, "영화로드", kNoIcon},
    {kDrovi, 835, 78, 26, kButtonDisabled, "영화로드", kNoIcon},
    // 1011 "영화정지".
    {kDrovi, 836, 78, 26, kButtonNormal, "영화정지", kNoIcon},
    {kDrovi, 837, 78, 26, kButtonPressed, "영화정지", kNoIcon},
    {kDrovi, 838, 78, 26, kButtonHover, "영화정지", kNoIcon},
    {kDrovi, 839, 78, 26, kButtonDisabled, "영화정지", kNoIcon},
    // 1121 "마이크에코우".
    {kDrovi, 840, 78, 26, kButtonNormal, "마이크에코우", kNoIcon},
    {kDrovi, 841, 78, 26, kButtonPressed, "마이크에코우", kNoIcon},
    {kDrovi, 842, 78, 26, kButtonHover, "마이크에코우", kNoIcon},
    {kDrovi, 843, 78, 26, kButtonDisabled, "마이크에코우", kNoIcon},
    // 1123 "음악사운드소거".
    {kDrovi, 844, 96, 26, kButtonNormal, "음악사운드소거", kNoIcon},
    {kDrovi, 845, 96, 26, kButtonPressed, "음악사운드소거", kNoIcon},
    {kDrovi, 846, 96, 26, kButtonHover, "음악사운드소거", kNoIcon},
    {kDrovi, 847, 96, 26, kButtonDisabled, "음악사운드소거", kNoIcon},
    // 1118 "캠사용".
    {kDrovi, 848, 78, 26, kButtonNormal, "캠사용", kNoIcon},
    {kDrovi, 849, 78, 26, kButtonPressed, "캠사용", kNoIcon},
    {kDrovi, 850, 78, 26, kButtonHover, "캠사용", kNoIcon},
    {kDrovi, 851, 78, 26, kButtonDisabled, "캠사용", kNoIcon},
    // 1119 "캠둥글게".
    {kDrovi, 852, 78, 26, kButtonNormal, "캠둥글게", kNoIcon},
    {kDrovi, 853, 78, 26, kButtonPressed, "캠둥글게", kNoIcon},
    {kDrovi, 854, 78, 26, kButtonHover, "캠둥글게", kNoIcon},
    {kDrovi, 855, 78, 26, kButtonDisabled, "캠둥글게", kNoIcon},
    // 1120 "캠전환".
    {kDrovi, 856, 78, 26, kButtonNormal, "캠전환", kNoIcon},
    {kDrovi, 857, 78, 26, kButtonPressed, "캠전환", kNoIcon},
    {kDrovi, 858, 78, 26, kButtonHover, "캠전환", kNoIcon},
    {kDrovi, 859, 78, 26, kButtonDisabled, "캠전환", kNoIcon},
    // DroviTong: the program's icon, then the timeline rows' icons of
    // movies, audio objects, and picture blocks and pictures (20 x 20).
    {kDroviTong, 128, 32, 32, kButtonNormal, "통", kNoIcon},
    {kDroviTong, 134, 20, 20, kButtonNormal, "영", kNoIcon},
    {kDroviTong, 135, 20, 20, kButtonNormal, "음", kNoIcon},
    {kDroviTong, 136, 20, 20, kButtonNormal, "그", kNoIcon},
    // DroviTong: the progress window's picture, the slider thumb and the
    // transport's buttons 1032-1036 (normal, pressed, hover, disabled).
    {kDroviTong, 141, 300, 40, kPanelNormal, nullptr, kNoIcon},
    {kDroviTong, 433, 8, 8, kSliderThumb, nullptr, kNoIcon},
    {kDroviTong, 298, 30, 30, kButtonNormal, "재생", kNoIcon},
    {kDroviTong, 299, 30, 30, kButtonPressed, "재생", kNoIcon},
    {kDroviTong, 300, 30, 30, kButtonHover, "재생", kNoIcon},
    {kDroviTong, 301, 30, 30, kButtonDisabled, "재생", kNoIcon},
    {kDroviTong, 302, 30, 30, kButtonNormal, "쉼", kNoIcon},
    {kDroviTong, 303, 30, 30, kButtonPressed, "쉼", kNoIcon},
    {kDroviTong, 304, 30, 30, kButtonHover, "쉼", kNoIcon},
    {kDroviTong, 305, 30, 30, kButtonDisabled, "쉼", kNoIcon},
    {kDroviTong, 306, 30, 30, kButtonNormal, "정지", kNoIcon},
    {kDroviTong, 307, 30, 30, kButtonPressed, "정지", kNoIcon},
    {kDroviTong, 308, 30, 30, kButtonHover, "정지", kNoIcon},
    {kDroviTong, 309, 30, 30, kButtonDisabled, "정지", kNoIcon},
    {kDroviTong, 310, 30, 30, kButtonNormal, "다음", kNoIcon},
    {kDroviTong, 311, 30, 30, kButtonPressed, "다음", kNoIcon},
    {kDroviTong, 312, 30, 30, kButtonHover, "다음", kNoIcon},
    {kDroviTong, 313, 30, 30, kButtonDisabled, "다음", kNoIcon},
    {kDroviTong, 314, 30, 30, kButtonNormal, "이전", kNoIcon},
    {kDroviTong, 315, 30, 30, kButtonPressed, "이전", kNoIcon},
    {kDroviTong, 316, 30, 30, kButtonHover, "이전", kNoIcon},
    {kDroviTong, 317, 30, 30, kButtonDisabled, "이전", kNoIcon},

    // Make-movie page: the small pictures beside the camera and microphone
    // buttons and beside the three mute buttons (the background is 146).
    {kDrovi, 351, 20, 20, kButtonNormal, "캠", kNoIcon},
    {kDrovi, 364, 20, 20, kButtonNormal, "마", kNoIcon},
    {kDrovi, 395, 11, 10, kButtonNormal, nullptr, kNoIcon},
    {kDrovi, 401, 11, 10, kButtonNormal, nullptr, kNoIcon},
    {kDrovi, 398, 13, 11, kButtonNormal, nullptr, kNoIcon},
    // Make-movie page buttons: normal, pressed, hover, disabled.
    // 1124 "Test".
    {kDrovi, 700, 80, 30, kButtonNormal, "Test", kNoIcon},
    {kDrovi, 701, 80, 30, kButtonPressed, "Test", kNoIcon},
    {kDrovi, 702, 80, 30, kButtonHover, "Test", kNoIcon},
    {kDrovi, 703, 80, 30, kButtonDisabled, "Test", kNoIcon},
    // 1114 "영화만들기".
    {kDrovi, 704, 100, 30, kButtonNormal, "영화만들기", kNoIcon},
    {kDrovi, 705, 100, 30, kButtonPressed, "영화만들기", kNoIcon},
    {kDrovi, 706, 100, 30, kButtonHover, "영화만들기", kNoIcon},
    {kDrovi, 707, 100, 30, kButtonDisabled, "영화만들기", kNoIcon},
    // 1110 "영화편집하기".
    {kDrovi, 708, 100, 30, kButtonNormal, "영화편집하기", kNoIcon},
    {kDrovi, 709, 100, 30, kButtonPressed, "영화편집하기", kNoIcon},
    {kDrovi, 710, 100, 30, kButtonHover, "영화편집하기", kNoIcon},
    {kDrovi, 711, 100, 30, kButtonDisabled, "영화편집하기", kNoIcon},
    // 1116 "영화파일".
    {kDrovi, 712, 50, 20, kButtonNormal, "영화파일", kNoIcon},
    {kDrovi, 713, 50, 20, kButtonPressed, "영화파일", kNoIcon},
    {kDrovi, 714, 50, 20, kButtonHover, "영화파일", kNoIcon},
    {kDrovi, 715, 50, 20, kButtonDisabled, "영화파일", kNoIcon},
    // 1117 "화이트보드".
    {kDrovi, 716, 60, 20, kButtonNormal, "화이트보드", kNoIcon},
    {kDrovi, 717, 60, 20, kButtonPressed, "화이트보드", kNoIcon},
    {kDrovi, 718, 60, 20, kButtonHover, "화이트보드", kNoIcon},
    {kDrovi, 719, 60, 20, kButtonDisabled, "화이트보드", kNoIcon},
    // 1118 "캠켜기".
    {kDrovi, 720, 50, 20, kButtonNormal, "캠켜기", kNoIcon},
    {kDrovi, 721, 50, 20, kButtonPressed, "캠켜기", kNoIcon},
    {kDrovi, 722, 50, 20, kButtonHover, "캠켜기", kNoIcon},
    {kDrovi, 723, 50, 20, kButtonDisabled, "캠켜기", kNoIcon},
    // 1119 "배경음악".
    {kDrovi, 724, 50, 20, kButtonNormal, "배경음악", kNoIcon},
    {kDrovi, 725, 50, 20, kButtonPressed, "배경음악", kNoIcon},
    {kDrovi, 726, 50, 20, kButtonHover, "배경음악", kNoIcon},
    {kDrovi, 727, 50, 20, kButtonDisabled, "배경음악", kNoIcon},
    // 1120 "마이크".
    {kDrovi, 728, 50, 20, kButtonNormal, "마이크", kNoIcon},
    {kDrovi, 729, 50, 20, kButtonPressed, "마이크", kNoIcon},
    {kDrovi, 730, 50, 20, kButtonHover, "마이크", kNoIcon},
    {kDrovi, 731, 50, 20, kButtonDisabled, "마이크", kNoIcon},
    // 1111 "영화구간설정".
    {kDrovi, 732, 80, 20, kButtonNormal, "영화구간설정", kNoIcon},
    {kDrovi, 733, 80, 20, kButtonPressed, "영화구간설정", kNoIcon},
    {kDrovi, 734, 80, 20, kButtonHover, "영화구간설정", kNoIcon},
    {kDrovi, 735, 80, 20, kButtonDisabled, "영화구간설정", kNoIcon},
    // 1112 "고급설정".
    {kDrovi, 736, 30, 20, kButtonNormal, "고급", kNoIcon},
    {kDrovi, 737, 30, 20, kButtonPressed, "고급", kNoIcon},
    {kDrovi, 738, 30, 20, kButtonHover, "고급", kNoIcon},
    {kDrovi, 739, 30, 20, kButtonDisabled, "고급", kNoIcon},
    // 1002 "녹화시작".
    {kDrovi, 740, 80, 30, kButtonNormal, "녹화시작", kNoIcon},
    {kDrovi, 741, 80, 30, kButtonPressed, "녹화시작", kNoIcon},
    {kDrovi, 742, 80, 30, kButtonHover, "녹화시작", kNoIcon},
    {kDrovi, 743, 80, 30, kButtonDisabled, "녹화시작", kNoIcon},
    // 1003 "녹화정지".
    {kDrovi, 744, 80, 30, kButtonNormal, "녹화정지", kNoIcon},
    {kDrovi, 745, 80, 30, kButtonPressed, "녹화정지", kNoIcon},
    {kDrovi, 746, 80, 30, kButtonHover, "녹화정지", kNoIcon},
    {kDrovi, 747, 80, 30, kButtonDisabled, "녹화정지", kNoIcon},
    // 1122 "영화음소거".
    {kDrovi, 748, 99, 19, kButtonNormal, "영화음소거", kNoIcon},
    {kDrovi, 749, 99, 19, kButtonPressed, "영화음소거", kNoIcon},
    {kDrovi, 750, 99, 19, kButtonHover, "영화음소거", kNoIcon},
    {kDrovi, 751, 99, 19, kButtonDisabled, "영화음소거", kNoIcon},
    // 1123 "음악음소거".
    {kDrovi, 752, 101, 19, kButtonNormal, "음악음소거", kNoIcon},
    {kDrovi, 753, 101, 19, kButtonPressed, "음악음소거", kNoIcon},
    {kDrovi, 754, 101, 19, kButtonHover, "음악음소거", kNoIcon},
    {kDrovi, 755, 101, 19, kButtonDisabled, "음악음소거", kNoIcon},
    // 1121 "마이크음소거".
    {kDrovi, 756, 103, 18, kButtonNormal, "마이크음소거", kNoIcon},
    {kDrovi, 757, 103, 18, kButtonPressed, "마이크음소거", kNoIcon},
    {kDrovi, 758, 103, 18, kButtonHover, "마이크음소거", kNoIcon},
    {kDrovi, 759, 103, 18, kButtonDisabled, "마이크음소거", kNoIcon},
    // DroviTong's makers (normal, pressed, hover, disabled). The QVO maker:
    // 1037 the end point, 1 (OK) convert, 1007 the output; its play, pause,
    // stop and move buttons share the transport's pictures 298-317.
    {kDroviTong, 218, 30, 30, kButtonNormal, "끝", kNoIcon},
    {kDroviTong, 219, 30, 30, kButtonPressed, "끝", kNoIcon},
    {kDroviTong, 220, 30, 30, kButtonHover, "끝", kNoIcon},
    {kDroviTong, 221, 30, 30, kButtonDisabled, "끝", kNoIcon},
    {kDroviTong, 154, 30, 30, kButtonNormal, "전환", kNoIcon},
    {kDroviTong, 153, 30, 30, kButtonPressed, "전환", kNoIcon},
    {kDroviTong, 155, 30, 30, kButtonHover, "전환", kNoIcon},
    {kDroviTong, 212, 30, 30, kButtonDisabled, "전환", kNoIcon},
    {kDroviTong, 278, 30, 30, kButtonNormal, "저장", kNoIcon},
    {kDroviTong, 279, 30, 30, kButtonPressed, "저장", kNoIcon},
    {kDroviTong, 277, 30, 30, kButtonHover, "저장", kNoIcon},
    {kDroviTong, 280, 30, 30, kButtonDisabled, "저장", kNoIcon},
    // The block maker: 1045 load, 1046 up, 1047 down, 1048 top, 1049 bottom,
    // 1052 delete, 1053 the size (1051 and OK use 278-280 and 154-212).
    {kDroviTong, 320, 30, 30, kButtonNormal, "로드", kNoIcon},
    {kDroviTong, 321, 30, 30, kButtonPressed, "로드", kNoIcon},
    {kDroviTong, 322, 30, 30, kButtonHover, "로드", kNoIcon},
    {kDroviTong, 323, 30, 30, kButtonDisabled, "로드", kNoIcon},
    {kDroviTong, 249, 30, 30, kButtonNormal, "위로", kNoIcon},
    {kDroviTong, 251, 30, 30, kButtonPressed, "위로", kNoIcon},
    {kDroviTong, 250, 30, 30, kButtonHover, "위로", kNoIcon},
    {kDroviTong, 252, 30, 30, kButtonDisabled, "위로", kNoIcon},
    {kDroviTong, 253, 30, 30, kButtonNormal, "아래로", kNoIcon},
    {kDroviTong, 255, 30, 30, kButtonPressed, "아래로", kNoIcon},
    {kDroviTong, 254, 30, 30, kButtonHover, "아래로", kNoIcon},
    {kDroviTong, 256, 30, 30, kButtonDisabled, "아래로", kNoIcon},
    {kDroviTong, 324, 30, 30, kButtonNormal, "맨위", kNoIcon},
    {kDroviTong, 325, 30, 30, kButtonPressed, "맨위", kNoIcon},
    {kDroviTong, 326, 30, 30, kButtonHover, "맨위", kNoIcon},
    {kDroviTong, 327, 30, 30, kButtonDisabled, "맨위", kNoIcon},
    {kDroviTong, 328, 30, 30, kButtonNormal, "맨밑", kNoIcon},
    {kDroviTong, 329, 30, 30, kButtonPressed, "맨밑", kNoIcon},
    {kDroviTong, 330, 30, 30, kButtonHover, "맨밑", kNoIcon},
    {kDroviTong, 331, 30, 30, kButtonDisabled, "맨밑", kNoIcon},
    {kDroviTong, 245, 30, 30, kButtonNormal, "삭제", kNoIcon},
    {kDroviTong, 246, 30, 30, kButtonPressed, "삭제", kNoIcon},
    {kDroviTong, 248, 30, 30, kButtonHover, "삭제", kNoIcon},
    {kDroviTong, 247, 30, 30, kButtonDisabled, "삭제", kNoIcon},
    {kDroviTong, 332, 30, 30, kButtonNormal, "정보", kNoIcon},
    {kDroviTong, 333, 30, 30, kButtonPressed, "정보", kNoIcon},
    {kDroviTong, 334, 30, 30, kButtonHover, "정보", kNoIcon},
    {kDroviTong, 335, 30, 30, kButtonDisabled, "정보", kNoIcon},

    // The player library's set. Bitmap 1: the control's toolbox picture, 16 × 15.
    {kDroviPlayer, 1, 16, 15, kButtonNormal, "▶", kNoIcon},
    // The control's hand cursor, its pause mark and the bar's buttons.
    {kDroviPlayer, 166, 32, 32, kPlayerGlyph, nullptr, kNoIcon},
    {kDroviPlayer, 201, 72, 72, kPlayerGlyph, nullptr, kNoIcon},
    {kDroviPlayer, 202, 12, 12, kPlayerGlyph, nullptr, kNoIcon},
    {kDroviPlayer, 203, 12, 12, kPlayerGlyph, nullptr, kNoIcon},
    {kDroviPlayer, 204, 12, 12, kPlayerGlyph, nullptr, kNoIcon},
    {kDroviPlayer, 205, 12, 12, kPlayerGlyph, nullptr, kNoIcon},
    {kDroviPlayer, 206, 30, 12, kPlayerGlyph, nullptr, kNoIcon},
};

}  // namespace

// Returns a view of every row in the order written. The span points at the static array, so it
// never dangles and is cheap to copy, and its size follows the row count. A set's state comes from
// its kind, not from its id order: button 1109's normal, pressed, hover and disabled pictures are
// 290, 292, 289 and 291, and DroviTong's 전환 set is 154, 153, 155 and 212. A page must therefore
// pass each id to the matching parameter. Toggle sets have six kinds instead of four.
std::span<const SkinPicture> SkinTable() { return kTable; }

// Walks the rows from the top and returns the first whose program and id both match, or nullptr if
// none does. The search is linear. The pointer refers into the static table, so the caller must
// not free it and may keep it. For example, FindSkinPicture(kDroviTong, 433) yields DroviTong's 8
// × 8 thumb row, while FindSkinPicture(kDroviPlayer, 433) yields nullptr because the player set
// has no row 433.
const SkinPicture* FindSkinPicture(ESkinProgram program, int id) {
  // Both fields must match because ids repeat across programs: 433, 245 to 256 and 277 to 280
  // appear under both kDrovi and kDroviTong. The kDroviTong rows 245 to 248 are labelled 삭제 where
  // kDrovi's say 제거, and its 254 and 255 swap the pressed and hover kinds. Asking with the wrong
  // program thus finds a different row or none. Only the first matching row counts, so a later row
  // with the same pair would never be returned.
  for (const SkinPicture& row : kTable)
    if (row.program == program && row.id == id) return &row;
  // nullptr means no row exists for that pair. Callers must check for it before reading the row,
  // since an id present in one program may be absent from another.
  return nullptr;
}

// Gives each program its folder name as a string literal, so the result has static storage and is
// never freed.
const char* SkinProgramFolder(ESkinProgram program) {
  switch (program) {
    case ESkinProgram::kDrovi: return "drovi";
    case ESkinProgram::kDroviTong: return "drovitong";
    case ESkinProgram::kDroviPlayer: return "droviplayer";
  }
  // Reached only for a value that is none of the three enumerators, such as an integer cast to
  // ESkinProgram. Such a value falls back to the kDrovi folder rather than nullptr, so callers
  // always get a usable string.
  return "drovi";
}
