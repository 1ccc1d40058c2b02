#pragma once
// Replaces the file-dialog service for a test: records every request and
// answers from a script of paths (nothing = cancel; when the script runs out,
// cancel).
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

 private:
  mutable std::mutex m_mutex;
  std::deque<std::optional<std::string>> m_answers;
  std::vector<FileDialogRequest> m_requests;
  FileDialogHandler m_previous;
};
