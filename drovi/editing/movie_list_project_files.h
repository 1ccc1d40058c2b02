#pragma once
// The movie list's files on disk: project files the user saves and opens, and
// the recovery file rewritten after every change of the list. Both are the
// project-file format (project_file.h) written whole through
// WriteFileAtomically, so a crash or a full disk never leaves half a file. The
// recovery file lives in the suite's persistent private folder, which a
// logout or a reboot does not empty.
//
// A file is parsed whole before anything reaches the list: a damaged one is
// refused with a message and the list stays as it was. While a file is read
// into the list no recovery write happens; one follows when the load ends.
#include <string>

#include "drovi/editing/movie_list_files.h"

struct ProjectFile;

inline constexpr const char* kRecoveryQuestion = "이전 작업 정보가 있습니다. \r\n로드 할까요?";
inline constexpr const char* kProjectNotWrittenText = "프로젝트 파일을 저장할 수 없습니다.";

class CMovieListProjectFiles final : public IMovieListFiles {
 public:
  // recoveryPath: where the recovery file is kept (the default under the
  // state folder when empty). In hand-over mode the recovery file is
  // neither offered nor deleted.
  explicit CMovieListProjectFiles(std::string recoveryPath = {}, bool handOver = false);

  static std::string DefaultRecoveryPath();
  const std::string& RecoveryPath() const { return m_recoveryPath; }
  // The quit's deletion of the recovery file (kept in hand-over mode).
  void DeleteRecoveryFile();
  // The reason of the last failed write, in Korean.
  std::string LastError() const override { return m_lastError; }

  void WriteRecoveryFile(const CMovieListModel& list) override;
  bool WriteProjectFile(const CMovieListModel& list, const std::string& path) override;
  bool ReadProjectFile(const std::string& path, CMovieListModel& list, const MovieAdder& addMovie) override;
  void CheckRecoveryFile(CMovieListModel& list, const MovieAdder& addMovie) override;

 private:
  bool Write(const CMovieListModel& list, bool modified, const std::string& path);
  void Load(const ProjectFile& project, CMovieListModel& list, const MovieAdder& addMovie);

  std::string m_recoveryPath;
  bool m_handOver = false;
  bool m_reading = false;
  std::string m_lastError;
};

// The list as a project (the model's name and flag, each clip's record).
ProjectFile ProjectOfList(const CMovieListModel& list);
