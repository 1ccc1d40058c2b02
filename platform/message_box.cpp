/*
 * Sends message boxes to an installed handler, read under a mutex, or else prints them to standard
 * error and returns the default answer. Requests from other threads are moved onto the UI thread,
 * either waiting for the answer or not.
 */
#include "platform/message_box.h"

#include <cstdio>
#include <mutex>

#include "platform/ui_thread.h"

namespace {

std::mutex g_handlerMutex;
MessageBoxHandler g_handler;

// The handler is copied under the lock and called after the lock is released, so a handler may
// itself call SetMessageBoxHandler.
MessageBoxHandler CurrentHandler() {
  std::lock_guard lock(g_handlerMutex);
  return g_handler;
}

int ShowNow(const MessageBoxRequest& request) {
  if (MessageBoxHandler handler = CurrentHandler()) return handler(request);
  std::fprintf(stderr, "[%s] %s\n", request.title.c_str(), request.text.c_str());
  return DefaultMessageBoxAnswer(request.style);
}

}  // namespace

int DefaultMessageBoxAnswer(int style) {
  // The low four bits hold the button set; icon bits such as MB_ICONSTOP are ignored.
  switch (style & 0xF) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
      return IDCANCEL;
    case MB_YESNO:
      return IDNO;
    default:
      return IDOK;
  }
}

int ShowMessageBox(std::string_view text, std::string_view title, int style) {
  MessageBoxRequest request{std::string(text), std::string(title), style};
  if (IsUiThread()) return ShowNow(request);
  int answer = DefaultMessageBoxAnswer(style);
  // When RunOnUiThreadAndWait returns false, the box is shown here on the calling thread instead.
  if (!RunOnUiThreadAndWait([&] { answer = ShowNow(request); })) answer = ShowNow(request);
  return answer;
}

void PostMessageBox(std::string_view text, std::string_view title, int style) {
  MessageBoxRequest request{std::string(text), std::string(title), style};
  if (!PostToUiThread([request] { ShowNow(request); })) ShowNow(request);
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
  std::lock_guard lock(g_handlerMutex);
  std::swap(g_handler, handler);
  return handler;
}
