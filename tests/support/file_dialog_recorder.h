#pragma once
// Replaces the file-dialog service for a test: records every request and
// answers from a script of paths, colours and fonts (nothing = cancel; when a
// script runs out, cancel).
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_dialog.h"

class CFileDialogRecorder {
 public:
  explicit CFileDialogRecorder(std::deque<std::optional<std::string>> answers = {});
  ~CFileDialogRecorder();
  CFileDialogRecorder(const CFileDialogRecorder&) = delete;
  CFileDialogRecorder& operator=(const CFileDialogRecorder&) = delete;

  std::vector<FileDialogRequest> Requests() const;
  void AddAnswer(std::optional<std::string> answer);

  // The colours and fonts the dialogs started from.
  std::vector<QColor> ColorRequests() const;
  std::vector<QFont> FontRequests() const;
  void AddColorAnswer(std::optional<QColor> answer);
  void AddFontAnswer(std::optional<QFont> answer);

 private:
  mutable std::mutex m_mutex;
  std::deque<std::optional<std::string>> m_answers;
  std::vector<FileDialogRequest> m_requests;
  std::deque<std::optional<QColor>> m_colorAnswers;
  std::deque<std::optional<QFont>> m_fontAnswers;
  std::vector<QColor> m_colorRequests;
  std::vector<QFont> m_fontRequests;
  FileDialogHandler m_previous;
  ColorDialogHandler m_previousColor;
  FontDialogHandler m_previousFont;
};
