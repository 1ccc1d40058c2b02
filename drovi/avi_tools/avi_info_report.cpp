/*
 * Builds the text of the information dialog's report and holds its two help texts. AviInfoReport
 * reads every value from an already inspected CAviInspector and appends one line per value, each
 * ending in "\r\n".
 */
#include "drovi/avi_tools/avi_info_report.h"

#include <cstdio>

#include "media/avi_examiner.h"

namespace {

// One line of numbers.
template <typename... Args>
std::string Line(const char* format, Args... args) {
  // snprintf truncates a line longer than 255 bytes instead of writing past the buffer.
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, format, args...);
  return buffer;
}

constexpr std::uint16_t kAc3FormatTag = 0x2000;

}  // namespace

const char* const kFrameDurationHelp =
    "본 항목에서의 수정은 처음에는 영상과 음성이 동기가 맞아서 출력이 되는데 점차 지나면서 영상이 먼저 나오거나 음성이 "
    "먼저 나올경우 수정을 의미 합니다.\n dwMicroSecPerFrame 은 프레임 한장이 출력될때 소요되는 마이크로 밀리 초를 의미 "
    "합니다. 이 단위 1은 0.000001 초입니다. 40000 이라 하면 0.04 초에 한개의 프레임이 출력 된다는 것입니다. 예를 들어 "
    "영화의 전체 시간이 30분 (180초) 인데 처음에는 동기가 맞다가 후에 약 3초가 느리고, 초당 24프레임 일경우 총 프레임은 "
    "4500 프레임이며 비율로  0.0167초  가 느린게 됩니다.  이값은 dwMicroSetPerFrame 에 곱하면 프레임당 667 "
    "마이크로밀리초 만큼 차이가 있고 이만큼 증가 시켜 주어야 합니다. 시간 값을 소수로 초값을 입력 하고 (예: 0.5 -0.5 ) "
    "프레임계산 버튼을 클릭하면 해당 값으로 변경을 시켜 줍니다. 음수는 음성이 빨리 나올경우이고 양수는 음성이 늦게 "
    "나올경우 입니다. 예를 들어 전체 프레임종료 되는 30분 후에 약 0.5초 빨리 나온다면 -0.5를 입력 하시면 됩니다.";

const char* const kRepairHelp =
    "복원 방식은 AVI 파일에서 실제 있는 음성과 영상 블록만 모아서 다시 색인을 하는 것입니다. 영상 순서가 순차적으로 "
    "저장되어 있고, 음성이 순차적으로 저장 되어 있다는 가정에서 복원 합니다. 모든 AVI 파일이 영상 음성 정보가 "
    "순차적이기 때문에 거의 모든 파일이 복원 되나 특정 순차적이지 않은 AVI 파일 일경우 복원이 제대로 안될수도 "
    "있습니다.";

std::string AviInfoReport(const CAviInspector& inspector) {
  // A file that is not AVI gets this single line and nothing else.
  if (!inspector.IsAvi()) return "Avi 구조가 아닙니다. \r\n";
  std::string report = "파일경로 : " + inspector.GetPath() + "\r\n";
  // The picture lines appear only with a video header and the sound lines only with an audio
  // header.
  if (inspector.HasVideoHeader()) {
    report += Line("가로크기:%d 세로크기:%d\r\n", inspector.GetWidth(), inspector.GetHeight());
    report += Line("전체 프레임:%d 실제 프레임:%d\r\n", static_cast<int>(inspector.GetTotalFrames()),
                   inspector.GetVideoCount());
    report += Line("MicroSecPerFrame:%d \r\n", static_cast<int>(inspector.GetMicroSecPerFrame()));
    report += "압축:" + inspector.GetVideoHandler() + "\r\n";
    report += Line("초당 프레임:%d\r\n", static_cast<int>(inspector.GetFramesPerSecond()));
  }
  if (inspector.HasAudioHeader()) {
    // The extra line appears only when the format tag equals kAc3FormatTag.
    if (inspector.GetAudioFormatTag() == kAc3FormatTag) report += "AC3ACM\r\n";
    report += Line("초당 샘플수:%d\r\n", static_cast<int>(inspector.GetAudioSamplesPerSec()));
    report += Line("채널: %d\r\n", static_cast<int>(inspector.GetAudioChannels()));
    report += Line("오디오 블록:%d\r\n", inspector.GetAudioCount());
  }
  if (inspector.HasIndx()) report += "인덱스 있음(indx)\r\n";
  if (inspector.HasIdx1()) report += "인덱스 색인(idx1)있음\r\n";
  if (inspector.HasInfo()) report += "저작툴 정보:" + inspector.InfoText() + "\r\n";
  // The damage line is always last and always present for an AVI file.
  report += inspector.IsDamaged() ? "파일이 손상되었음\r\n" : "파일 손상없음\r\n";
  return report;
}
