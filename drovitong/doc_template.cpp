/*
 * Implements New, Open, Save and Save As. Each first asks SaveModified where needed, then calls
 * the document's new, open or save hook. File dialogs start in the project folder, and a chosen
 * path is remembered as that folder through RememberTongFolder. Successful opens and Save As add
 * the path to the recent files.
 */
#include "drovitong/doc_template.h"

#include "drovitong/tong_folders.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/paths.h"

CSingleDocTemplate::CSingleDocTemplate(CDroviTongDoc& document, CRecentFileList& recentFiles, WorkFolders& folders)
    : m_document(document), m_recentFiles(recentFiles), m_folders(folders) {}

bool CSingleDocTemplate::NewDocument() {
  if (!SaveModified()) return false;
  return m_document.OnNewDocument();
}

bool CSingleDocTemplate::OpenDocument() {
  FileDialogRequest request;
  request.filter = kFilter;
  request.defaultExtension = kExtension;
  request.fileName = kFirstName;
  request.folder = m_folders.project;
  const std::optional<std::string> path = ShowFileDialog(request);
  if (!path) return false;
  // Remembered even if the open then fails or is cancelled at the save question.
  RememberTongFolder(m_folders, *path, kTongProjectFolder);
  return OpenDocumentFile(*path);
}

bool CSingleDocTemplate::OpenDocumentFile(const std::string& path) {
  if (!SaveModified()) return false;
  if (!m_document.OnOpenDocument(path)) return false;
  // Only when the document adopted this exact path; a hook that succeeds but holds another path
  // adds nothing.
  if (m_document.PathName() == path) m_recentFiles.Add(path);
  return true;
}

bool CSingleDocTemplate::OpenDroppedFile(const std::string& path) {
  if (paths::UpperExtension(path) == "QTD") return OpenDocumentFile(path);
  // Any other extension skips both the save question and the recent list.
  return m_document.OnOpenDocument(path);
}

bool CSingleDocTemplate::SaveDocument() {
  if (m_document.PathName().empty()) return SaveDocumentAs();
  return m_document.OnSaveDocument(m_document.PathName());
}

bool CSingleDocTemplate::SaveDocumentAs() {
  FileDialogRequest request;
  request.save = true;
  request.filter = kFilter;
  request.defaultExtension = kExtension;
  // With no path yet, the dialog's name field shows the "*.qtd" pattern.
  request.fileName = m_document.PathName().empty() ? std::string(kFirstName) : m_document.PathName();
  request.folder = m_folders.project;
  std::optional<std::string> path = ShowFileDialog(request);
  if (!path) return false;
  // The check ignores case: "scene" becomes "scene.qtd", while "scene.QTD" stays as typed.
  if (paths::UpperExtension(*path) != "QTD") *path += std::string(".") + kExtension;
  RememberTongFolder(m_folders, *path, kTongProjectFolder);
  if (!m_document.OnSaveDocument(*path)) return false;
  m_recentFiles.Add(*path);
  return true;
}

bool CSingleDocTemplate::SaveModified() {
  if (!m_document.IsModified()) return true;
  switch (ShowMessageBox(kSaveQuestion, kMessageTitle, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    // A save that fails, or a Save As dialog that is cancelled, returns false, so the caller
    // stops.
    case IDYES: return SaveDocument();
    case IDNO: return true;
    // Covers IDCANCEL and any other result.
    default: return false;
  }
}
