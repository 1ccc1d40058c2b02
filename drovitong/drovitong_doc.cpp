#include "drovitong/drovitong_doc.h"

#include <fstream>
#include <iterator>

#include "platform/atomic_file.h"
#include "platform/message_box.h"
#include "platform/paths.h"

namespace {

void ShowPathMessage(const char* format, const std::string& path) {
  std::string text = format;
  text.replace(text.find("%s"), 2, path);
  ShowMessageBox(text, kMessageTitle, MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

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
  m_path.clear();
  m_title = kUntitled;
  m_modified = false;
  Changed();
  return true;
}

bool CDroviTongDoc::OnOpenDocument(const std::string& path) {
  if (paths::FileNameOf(path).find('.') == std::string::npos) return true;
  const std::string extension = paths::UpperExtension(path);
  if (extension == "QTD") {
    if (!ReadDocumentFile(path)) return false;
    m_firstNew = false;
    m_notSetUp = 0;
    SetPathName(path);
    SetModified(false);
    return true;
  }
  if (m_view != nullptr && m_view->IsSetUp()) m_view->AddMediaFile(path, extension);
  // The document stays what it was, under its own name.
  SetPathName(m_path.empty() ? std::string() : m_path);
  return true;
}

bool CDroviTongDoc::OnSaveDocument(const std::string& path) {
  if (paths::UpperExtension(path) != "QTD") return false;
  if (!WriteDocumentFile(path)) return false;
  SetPathName(path);
  SetModified(false);
  return true;
}

bool CDroviTongDoc::ReadDocumentFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto file = in.bad() ? std::nullopt : ParseQtdBytes(bytes);
  std::unique_ptr<CTongProject> project = file ? ProjectOfQtd(*file, m_makeObject) : nullptr;
  if (!in.is_open() || !project) {
    ShowPathMessage(kOpenErrorFormat, path);
    return false;
  }
  project->Settings().outputName = m_project->Settings().outputName;
  m_project = std::move(project);
  return true;
}

bool CDroviTongDoc::WriteDocumentFile(const std::string& path) {
  if (!WriteFileAtomically(path, WriteQtdBytes(QtdFileOf(*m_project)))) {
    ShowPathMessage(kSaveErrorFormat, path);
    return false;
  }
  return true;
}

void CDroviTongDoc::SetModified(bool modified) {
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
