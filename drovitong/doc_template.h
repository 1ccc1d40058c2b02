#pragma once
// DroviTong's single-document template: the framework side of New, Open,
// Save and Save As, and the question before a modified document is
// replaced or the program ends. It holds no window; the frame calls it and
// shows what it decides.
#include <string>

#include "drovitong/drovitong_doc.h"
#include "drovitong/recent_file_list.h"
#include "platform/work_folders.h"

class CSingleDocTemplate {
 public:
  static constexpr const char* kSaveQuestion = "데이터가 수정되었습니다. 저장 하시겠습니까?";
  // The document file type: filter, extension and the dialogs' first name.
  static constexpr const char* kFilter = "DroviTong Files (*.qtd)|*.qtd|";
  static constexpr const char* kExtension = "qtd";
  static constexpr const char* kFirstName = "*.qtd";

  CSingleDocTemplate(CDroviTongDoc& document, CRecentFileList& recentFiles, WorkFolders& folders);

  // New: asks about a modified document, then the document's new hook.
  bool NewDocument();
  // Open: the open dialog in the project folder; nothing when cancelled.
  bool OpenDocument();
  // Asks about a modified document, then the document's open hook; a
  // document that opened is put first in the recent files.
  bool OpenDocumentFile(const std::string& path);
  // A file dropped on the window: a .qtd as OpenDocumentFile (asking about
  // a modified document first); a movie, picture or sound goes to the
  // document's open hook, which adds it, without the question.
  bool OpenDroppedFile(const std::string& path);
  // Save (Save As when the document has no path yet).
  bool SaveDocument();
  // Asks for the path in the project folder (".qtd" added when the name
  // lacks it), then saves there; the project folder is remembered.
  bool SaveDocumentAs();
  // Before the document is replaced or the program ends: true when the
  // caller may go on (not modified, saved, or the user said no), false when
  // the user cancelled or the save failed.
  bool SaveModified();

  CDroviTongDoc& Document() { return m_document; }
  CRecentFileList& RecentFiles() { return m_recentFiles; }

 private:
  CDroviTongDoc& m_document;
  CRecentFileList& m_recentFiles;
  WorkFolders& m_folders;
};
