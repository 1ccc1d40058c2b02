#include "drovitong/drovitong_doc.h"

#include "platform/paths.h"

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
    m_firstNew = false;
    if (!ReadDocumentFile(path)) return false;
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

bool CDroviTongDoc::ReadDocumentFile(const std::string&) { return false; }

bool CDroviTongDoc::WriteDocumentFile(const std::string&) { return false; }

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
