#pragma once
// The question before Drovi quits. Nothing quits while a recording or a job
// runs; unsaved project changes are offered for saving first.
#include <functional>

inline constexpr const char* kUnsavedProjectQuestion =
    "프로젝트 파일이 저장되지 않았습니다.\r\n저장할까요";

struct QuitChecks {
  std::function<bool()> isBusy;       // a recording or a job runs
  std::function<bool()> isModified;   // the movie list has unsaved changes
  std::function<bool()> saveProject;  // false when the save was cancelled or failed
};

// True when the program may quit: not busy, and the project was saved or the
// user chose not to save it. Asks through the message-box service.
bool ConfirmQuit(const QuitChecks& checks);
