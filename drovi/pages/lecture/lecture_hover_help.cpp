/*
 * Holds the lecture page's hover-help table, which pairs each control identifier with a caption
 * and a description. Lookups scan the table in order.
 */
#include "drovi/pages/lecture/lecture_hover_help.h"

#include <algorithm>

namespace {

// The identifiers have gaps between them, so a lookup scans the table rather than indexing it.
constexpr HoverHelp kPairs[] = {
    {1001, "영화설정", "영화를 설정합니다."},
    {1002, "녹화시작", "녹화를 시작 합니다."},
    {1004, "파일설정", "저장할 파일을 설정 합니다."},
    {1006, "Option", "녹화 정보 옵션을 설정 합니다."},
    {1011, "영화정지", "영화 재생을 정지 합니다."},
    {1012, "음악파일", "같이 녹화할 음악파일을 설정합니다."},
    {1117, "도움말", "Orvanta 도움말입니다."},
    {1118, "캠켜기", "녹화시 PC캠의 영상을 녹화합니다."},
    {1119, "캠둥글게", "캠을 둥글게 하여 녹화 합니다."},
    {1120, "캡처전환", "캡저디바이스를 전환합니다."},
    {1121, "마이크 에코우", "마이크 녹음시 에코두 기능을 설정합니다."},
    {1123, "음악사운드소거", "음악사운드를 녹화하지 않습니다."},
};

}  // namespace

// The span covers the static table and stays valid for the whole run.
std::span<const HoverHelp> LectureHoverHelp() { return kPairs; }

// Returns the first pair with a matching id, or nullptr when no pair has that id.
const HoverHelp* FindLectureHoverHelp(int id) {
  const auto it = std::find_if(std::begin(kPairs), std::end(kPairs), [id](const HoverHelp& pair) { return pair.id == id; });
  return it == std::end(kPairs) ? nullptr : &*it;
}
