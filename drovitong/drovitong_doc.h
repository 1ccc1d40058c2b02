#pragma once
// CDroviTongDoc: DroviTong's one document, reused for every New and Open of
// the single-document template (doc_template.h). It holds no window: the
// view it talks to is an ITongDocumentView.
//
// What is here: the hooks the template calls (new, open, save), the path
// and title, the modified and not-set-up flags, and the open's dispatch by
// extension (a media file dropped or named on the command line goes to the
// view's add commands). The document file itself (reading and writing
// .qtd) plugs in through ReadDocumentFile and WriteDocumentFile.
#include <functional>
#include <string>

class ITongDocumentView {
 public:
  virtual ~ITongDocumentView() = default;
  // A document was set up or opened: the view takes editing commands.
  virtual bool IsSetUp() const = 0;
  // Adds a media file at the current position (extension upper-cased:
  // "AVI", "QVO", "JPG", "BMP", "GIF", "PBL").
  virtual void AddMediaFile(const std::string& path, const std::string& extension) = 0;
};

class CDroviTongDoc {
 public:
  static constexpr const char* kUntitled = "이름없음";

  // startupFlag: the application's start-up flag, cleared by the first
  // OnNewDocument.
  explicit CDroviTongDoc(int& startupFlag);
  virtual ~CDroviTongDoc();
  CDroviTongDoc(const CDroviTongDoc&) = delete;
  CDroviTongDoc& operator=(const CDroviTongDoc&) = delete;

  void SetView(ITongDocumentView* view) { m_view = view; }

  // The framework's new-document hook. The first call (at start) only
  // clears the start-up flag and marks the document not set up; later calls
  // start a new project.
  virtual bool OnNewDocument();
  // Opens a path by its extension: none does nothing; "QTD" reads the
  // document; any other goes to the view's add commands while it is set up,
  // and the document keeps its own path. True unless a document read failed.
  virtual bool OnOpenDocument(const std::string& path);
  // Saves to a ".qtd" path (any letter case); any other path goes the
  // save-as road. True when saved.
  virtual bool OnSaveDocument(const std::string& path);

  bool IsModified() const { return m_modified; }
  void SetModified(bool modified = true);
  bool IsNotSetUp() const { return m_notSetUp != 0; }

  const std::string& PathName() const { return m_path; }
  void SetPathName(const std::string& path);
  // The title the frame shows: the path, or "이름없음" without one.
  const std::string& Title() const { return m_title; }

  // Told after the title or the modified flag changed.
  void SetChangeCallback(std::function<void()> callback) { m_changed = std::move(callback); }

 protected:
  // The document file; the reader and writer of .qtd files come with the
  // document's own contents. False until then.
  virtual bool ReadDocumentFile(const std::string& path);
  virtual bool WriteDocumentFile(const std::string& path);
  void Changed();

 private:
  int& m_startupFlag;
  bool m_firstNew = true;
  ITongDocumentView* m_view = nullptr;
  std::string m_path;
  std::string m_title = kUntitled;
  bool m_modified = false;
  int m_notSetUp = 0;
  std::function<void()> m_changed;
};
