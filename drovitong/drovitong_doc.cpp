/*
 * Carries out the document's template hooks. New swaps in a freshly set-up project, Open reads a
 * .qtd file into a replacement project or hands any other file to the view, and Save writes the
 * project atomically. Each replacement tells the view ReleasingProject before the old project is
 * destroyed and DocumentSetUp afterwards. Title and modified changes reach the callback through
 * Changed.
 */
#include "drovitong/drovitong_doc.h"

#include <cstdio>

#include "platform/atomic_file.h"
#include "platform/message_box.h"
#include "platform/paths.h"
#include "platform/regular_file_read.h"

namespace {

constexpr std::size_t kMaxDocumentBytes = 64u << 20;

// The path is put in by string replacement, not printf, so a '%' in the path is not read as a
// format. The format must contain "%s".
void ShowPathMessage(const char* format, const std::string& path) {
  std::string text = format;
  text.replace(text.find("%s"), 2, path);
  ShowMessageBox(text, kMessageTitle, MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

std::string DefaultOutputName(const std::string& aviFolder, std::time_t now) {
  std::tm local{};
  localtime_r(&now, &local);
  std::string folder = aviFolder;
  // An empty folder stays empty, so the name is relative.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  const auto format = [&](char* out, std::size_t size) {
    return std::snprintf(out, size, CDroviTongDoc::kOutputNameFormat, folder.c_str(), local.tm_year + 1900,
                         local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  };
  // snprintf with a null buffer returns the needed length without the terminator; the second call
  // writes into the string's own buffer, whose terminator slot the size + 1 covers.
  std::string name(static_cast<std::size_t>(format(nullptr, 0)), '\0');
  format(name.data(), name.size() + 1);
  return name;
}

CDroviTongDoc::CDroviTongDoc(int& startupFlag) : m_startupFlag(startupFlag) {}

CDroviTongDoc::~CDroviTongDoc() = default;

bool CDroviTongDoc::OnNewDocument() {
  if (m_firstNew) {
    // The document the framework makes at start: the user sets a project
    // up through New or opens one.
    m_firstNew = false;
    m_startupFlag = 0;
    m_notSetUp = 1;
    Changed();
    return true;
  }
  // Starts from the open project's settings, so the dialog shows the current ones.
  TongProjectSettings settings = m_project->Settings();
  settings.outputName = DefaultOutputName(m_aviFolder, std::time(nullptr));
  // Cancel in the settings dialog leaves the open document as it was.
  if (m_askSettings && !m_askSettings(settings)) return false;
  // The new project is built fully before the view is told, so a cancel earlier returns with
  // nothing changed.
  auto project = std::make_unique<CTongProject>();
  project->SetUp(settings);
  // The view lets go before the move-assignment destroys the old project.
  if (m_view != nullptr) m_view->ReleasingProject();
  m_project = std::move(project);
  m_notSetUp = 0;
  m_path.clear();
  m_title = kNewTitle;
  m_modified = false;
  if (m_view != nullptr) m_view->DocumentSetUp();
  Changed();
  return true;
}

bool CDroviTongDoc::OnOpenDocument(const std::string& path) {
  // A file name without a dot is accepted and nothing else happens.
  if (paths::FileNameOf(path).find('.') == std::string::npos) return true;
  const std::string extension = paths::UpperExtension(path);
  if (extension == "QTD") {
    if (!ReadDocumentFile(path)) return false;
    m_firstNew = false;
    m_notSetUp = 0;
    // SetPathName and SetModified each report through Changed.
    SetPathName(path);
    SetModified(false);
    if (m_view != nullptr) m_view->DocumentSetUp();
    return true;
  }
  // The document keeps its own path and title: a new project stays "새파일".
  if (m_view != nullptr && m_view->IsSetUp()) m_view->AddMediaFile(path, extension);
  return true;
}

bool CDroviTongDoc::OnSaveDocument(const std::string& path) {
  // A path that does not end in .qtd is refused before anything is written.
  if (paths::UpperExtension(path) != "QTD") return false;
  if (!WriteDocumentFile(path)) return false;
  SetPathName(path);
  SetModified(false);
  return true;
}

bool CDroviTongDoc::ReadDocumentFile(const std::string& path) {
  // A document holds its objects' names and settings, never their media: one
  // far larger than kMaxDocumentBytes, or no regular file, is refused.
  std::string bytes;
  const bool read = ReadRegularFile(path, kMaxDocumentBytes, &bytes) == ERegularFileRead::kRead;
  const auto file = read ? ParseQtdBytes(bytes) : std::nullopt;
  std::unique_ptr<CTongProject> project = file ? ProjectOfQtd(*file, m_makeObject) : nullptr;
  if (!project) {
    ShowPathMessage(kOpenErrorFormat, path);
    return false;
  }
  // The output name is carried over from the open project rather than taken from the file.
  project->Settings().outputName = m_project->Settings().outputName;
  if (m_view != nullptr) m_view->ReleasingProject();
  m_project = std::move(project);
  return true;
}

bool CDroviTongDoc::WriteDocumentFile(const std::string& path) {
  // On failure the path, the title and the modified flag stay as they were.
  if (!WriteFileAtomically(path, WriteQtdBytes(QtdFileOf(*m_project)))) {
    ShowPathMessage(kSaveErrorFormat, path);
    return false;
  }
  return true;
}

void CDroviTongDoc::SetModified(bool modified) {
  // Changed is not called when the flag does not change.
  if (m_modified == modified) return;
  m_modified = modified;
  Changed();
}

void CDroviTongDoc::SetPathName(const std::string& path) {
  m_path = path;
  m_title = path.empty() ? kUntitled : path;
  Changed();
}

void CDroviTongDoc::Changed() {
  if (m_changed) m_changed();
}
