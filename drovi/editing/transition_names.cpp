#include "drovi/editing/transition_names.h"

namespace {

constexpr const char* kNames[kLastTransition + 1] = {
    "전환효과 없음",       // 0: nothing is written
    "어두웠다 밝아짐",     // 1: fade through dark
    "겹쳐져서 나타남",     // 2: cross-dissolve
    "사각전환 좌 -> 우",   // 3: fold, left to right
    "사각전환 우 -> 좌",   // 4: fold, right to left
    "사각전환 상 -> 하",   // 5: fold, top to bottom
    "사각전환 하 -> 상",   // 6: fold, bottom to top
    "중앙에서 수평 펴지기",  // 7: unfold horizontally from the centre
    "중앙에서 수직 펴지기",  // 8: unfold vertically from the centre
    "좌측에서 밀고 오기",   // 9: push in from the left
    "우측에서 밀고 오기",   // 10: push in from the right
    "엇갈려 밀기 좌/우",   // 11: upper half from the left, lower half from the right
    "엇갈려 밀기 우/좌",   // 12: upper half from the right, lower half from the left
    "위에서 밀고 오기",    // 13: push in from the top
    "아래에서 밀고 오기",   // 14: push in from the bottom
    "엇갈려 밀기 상/하",   // 15: left half from the top, right half from the bottom
    "엇갈려 밀기 하/상",   // 16: left half from the bottom, right half from the top
    "중앙에서 확대",       // 17: zoom in from the centre
    "중앙으로 축소",       // 18: shrink to the centre
};

}  // namespace

const char* TransitionDisplayName(uint32_t id) { return id <= kLastTransition ? kNames[id] : ""; }
