/*
 * Connects the movie list model to its files on disk. A write turns the list into a ProjectFile,
 * encodes it with ProjectFileBytes and replaces the target whole through WriteFileAtomically,
 * keeping a failure's reason for LastError. A read parses the whole file first and only then
 * clears the list and rebuilds it through the caller's adder, with m_reading holding back recovery
 * writes until the load ends. An empty recovery path turns off every recovery write, offer and
 * deletion.
 */
#include "drovi/editing/movie_list_project_files.h"

#include <cerrno>
#include <filesystem>
#include <cstring>

#include "drovi/editing/movie_list_model.h"
#include "drovi/editing/project_file.h"
#include "drovi/editing/source_clip.h"
#include "media/avi_byte_source.h"
#include "media/avi_examiner.h"
#include "platform/atomic_file.h"
#include "platform/message_box.h"
#include "platform/paths.h"
#include "platform/regular_file_read.h"

namespace {

// A project file is a few kilobytes a clip; anything far larger is no
// project file and is not read into memory.
constexpr std::size_t kMaxProjectFileBytes = 64u << 20;

// Any outcome but a full read gives nothing, including a file over the 64 MiB limit, and the
// caller reports that as a damaged project.
std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::string bytes;
  if (ReadRegularFile(path, kMaxProjectFileBytes, &bytes) != ERegularFileRead::kRead) return std::nullopt;
  return bytes;
}

// A file that cannot be opened counts as not the suite's own movie.
bool IsOwnMovieFile(const std::string& path) {
  std::unique_ptr<IAviByteSource> source = CAviFileSource::Open(path);
  return source && CAviInspector::IsOwnMovieHeader(*source);
}

// Every path, the first one too, gets a line of its own, so the result can follow a message's text
// directly.
std::string Listed(const std::vector<std::string>& paths) {
  std::string text;
  for (const std::string& path : paths) text += "\n" + path;
  return text;
}

}  // namespace

ProjectFile ProjectOfList(const CMovieListModel& list) {
  ProjectFile project;
  project.name = list.ProjectName();
  project.modified = list.IsModified();
  for (int i = 0; i < list.Count(); ++i) {
    const CSourceClip& clip = list.Clip(i);
    project.clips.push_back({clip.Title(), clip.Path(), clip.SectionStart(), clip.SectionEnd(), clip.TransitionId(),
                             clip.TransitionLength(), clip.TransitionName()});
  }
  return project;
}

CMovieListProjectFiles::CMovieListProjectFiles(std::string recoveryPath, bool handOver)
    : m_recoveryPath(recoveryPath.empty() ? DefaultRecoveryPath() : std::move(recoveryPath)), m_handOver(handOver) {}

std::string CMovieListProjectFiles::DefaultRecoveryPath() {
  const std::string folder = paths::StateFolder();
  return folder.empty() ? std::string() : folder + kRecoveryFileName;
}

// The error_code overload keeps a missing file or a failed removal from throwing.
void CMovieListProjectFiles::DeleteRecoveryFile() {
  if (m_handOver || m_recoveryPath.empty()) return;
  std::error_code error;
  std::filesystem::remove(m_recoveryPath, error);
}

bool CMovieListProjectFiles::Write(const CMovieListModel& list, bool modified, const std::string& path) {
  ProjectFile project = ProjectOfList(list);
  // The flag written comes from the parameter, not the list: true for the recovery file, false for
  // a saved project.
  project.modified = modified;
  std::string reason;
  const std::optional<std::string> bytes = ProjectFileBytes(project, &reason);
  if (!bytes) {
    m_lastError = std::string(kProjectNotWrittenText) + "\n" + reason;
    return false;
  }
  if (!WriteFileAtomically(path, *bytes)) {
    // errno is taken at once, before building the message can change it.
    const int error = errno;
    m_lastError = std::string(kProjectNotWrittenText) + "\n" + path + "\n" + std::strerror(error);
    return false;
  }
  m_lastError.clear();
  return true;
}

void CMovieListProjectFiles::WriteRecoveryFile(const CMovieListModel& list) {
  // While Load rebuilds the list, the adder's appends cost no writes; a failed write here is only
  // kept in LastError.
  if (m_reading || m_recoveryPath.empty()) return;
  Write(list, true, m_recoveryPath);
}

bool CMovieListProjectFiles::WriteProjectFile(const CMovieListModel& list, const std::string& path) {
  return Write(list, false, path);
}

bool CMovieListProjectFiles::ReadProjectFile(const std::string& path, CMovieListModel& list,
                                             const MovieAdder& addMovie) {
  const std::optional<std::string> bytes = ReadWholeFile(path);
  const std::optional<ProjectFile> project =
      bytes ? ParseProjectFile({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()})
            : std::nullopt;
  // A missing, oversized or malformed file ends here with the list untouched, because Load is
  // reached only after a whole parse.
  if (!project) {
    ShowMessageBox(std::string(kProjectDamagedText) + "\n" + path, kMessageTitle, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  Load(*project, list, addMovie);
  return true;
}

void CMovieListProjectFiles::Load(const ProjectFile& project, CMovieListModel& list, const MovieAdder& addMovie) {
  list.Clear();
  m_reading = true;
  std::vector<std::string> missing;
  std::vector<std::string> foreign;
  bool foreignRoadTaken = false;
  for (const ProjectClipRecord& record : project.clips) {
    // A vanished movie is skipped and named later in one message.
    if (!paths::FileExists(record.path)) {
      missing.push_back(record.path);
      continue;
    }
    // A movie the suite did not make goes the add's own road (to the
    // recording page) once; the others are named with the missing ones.
    if (!IsOwnMovieFile(record.path)) {
      if (foreignRoadTaken) {
        foreign.push_back(record.path);
        continue;
      }
      foreignRoadTaken = true;
    }
    CSourceClip* clip = addMovie(record.path, record.title);
    if (clip == nullptr) continue;
    // A stored end of 0 means no end was set, so the clip keeps the end it opened with.
    clip->SetSection(record.sectionStartMs, record.sectionEndMs != 0 ? record.sectionEndMs : clip->SectionEnd());
    clip->SetTransition(record.transitionId, record.transitionName);
    clip->SetTransitionLength(record.transitionLength);
  }
  m_reading = false;
  list.SetProjectName(project.name);
  list.WriteRecoveryFile();  // one write for the whole load
  // The messages come after the write, so the recovery file already holds the loaded list while
  // they wait for the user.
  if (!missing.empty()) {
    ShowMessageBox("다음 영화 파일을 찾을 수 없어 목록에서 뺐습니다." + Listed(missing), kMessageTitle,
                   MB_OK | MB_ICONEXCLAMATION);
  }
  if (!foreign.empty()) {
    ShowMessageBox("다음 영화는 Orvanta에서 만든 영화가 아니어서 목록에서 뺐습니다. 영화만들기에서 변환한 뒤 추가하세요." +
                       Listed(foreign),
                   kMessageTitle, MB_OK | MB_ICONEXCLAMATION);
  }
}

void CMovieListProjectFiles::CheckRecoveryFile(CMovieListModel& list, const MovieAdder& addMovie) {
  if (m_handOver || m_recoveryPath.empty() || !paths::FileExists(m_recoveryPath)) return;
  // Declining deletes the file, so it is not offered again.
  if (ShowMessageBox(kRecoveryQuestion, kMessageTitle, MB_YESNO | MB_ICONQUESTION) != IDYES) {
    DeleteRecoveryFile();
    return;
  }
  // A restored list was never saved by the user, so it stays marked modified.
  if (ReadProjectFile(m_recoveryPath, list, addMovie)) list.SetModified(true);
}
