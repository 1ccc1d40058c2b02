/*
 * Looks up each page button's hover help by control id in one fixed table, handing back a pointer
 * into that table, which stays valid for the whole run.
 */
#include "drovi/pages/movie_list/movie_list_hover_help.h"

namespace {

// The hover help of the page's buttons, keyed by control id: title and text.
constexpr HoverHelp kHelp[] = {
    {1069, "영화추가", "리스트에 새로운 영화를 추가 합니다."},
    {1070, "영화삭제", "선택된 영화를 제거합니다.파일은 삭제되지 않습니다."},
    {1071, "위로", "선택된 영화를 리스트 한단계 위로 올립니다."},
    {1072, "아래로", "선택된 영화를 리스트 한단게 아래로 내립니다."},
    {1073, "최상단", "선택된 영화를 최상단으로 올립니다."},
    {1074, "최하단", "선택된 영화를 최하단으로 내립니다."},
    {1075, "영상변환", "영상의 크기/구간자르기를 합니다.."},
    {1076, "묶어내보내기", "리스트 전체 영화를 하나로 묶어서 AVI파일로 내보냅니다."},
    {1112, "파일정보", "선택된 영화 정보를 보거나 이름을 바꿉니다."},
    {1113, "새프로젝트", "새로운 프로젝트를 만듭니다."},
    {1114, "프로젝트열기", "기존의 프로젝트를 오픈합니다."},
    {1115, "프로젝트저장", "현재 프로젝트를 저장합니다."},
    {1116, "다른 효과", "다른 특수 효과를 선택합니다."},
    {1117, "도움말", "Orvanta 도움말 입니다."},
};

}  // namespace

// A linear scan where the first entry with the id wins; ids with no entry, such as the mode
// buttons or the sound sync button, give null, so no help is shown.
const HoverHelp* FindMovieListHoverHelp(int id) {
  for (const HoverHelp& help : kHelp)
    if (help.id == id) return &help;
  return nullptr;
}
