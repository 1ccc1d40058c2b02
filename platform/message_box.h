#pragma once
// The message-box service. Code anywhere in the suite asks for a box through
// ShowMessageBox; the program installs a handler that shows a real dialog, a
// test installs one that records the box and answers it.
#include <functional>
#include <string>
#include <string_view>

// Button sets and answers. The values are fixed: callers store and compare
// them as plain ints.
inline constexpr int MB_OK = 0x0;
inline constexpr int MB_OKCANCEL = 0x1;
inline constexpr int MB_YESNOCANCEL = 0x3;
inline constexpr int MB_YESNO = 0x4;
inline constexpr int MB_ICONSTOP = 0x10;
inline constexpr int MB_ICONQUESTION = 0x20;
inline constexpr int MB_ICONEXCLAMATION = 0x30;
inline constexpr int MB_ICONINFORMATION = 0x40;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

inline constexpr const char* kMessageTitle = "Orvanta 메시지";

struct MessageBoxRequest {
  std::string text;   // UTF-8
  std::string title;  // UTF-8
  int style = MB_OK;  // buttons | icon
};

using MessageBoxHandler = std::function<int(const MessageBoxRequest&)>;

// Shows a box and returns the button pressed (IDOK, IDCANCEL, IDYES, IDNO).
// Called from a worker thread, the box is shown on the UI thread and the
// worker waits for the answer.
int ShowMessageBox(std::string_view text, std::string_view title = kMessageTitle,
                   int style = MB_OK);

// Queues a box on the UI thread without waiting (for workers that only report).
void PostMessageBox(std::string_view text, std::string_view title = kMessageTitle,
                    int style = MB_OK);

// Installs the handler and returns the one it replaces. With no handler the box
// goes to standard error and is answered with its default button.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// The answer a box without a handler gets: OK for OK boxes, Cancel where
// there is one, else No, so nothing is saved or overwritten unasked.
int DefaultMessageBoxAnswer(int style);
