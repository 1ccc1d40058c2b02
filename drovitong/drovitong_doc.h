#pragma once
// CDroviTongDoc: DroviTong's one document, reused for every New and Open of
// the single-document template (doc_template.h). It holds no window: the
// view it talks to is an ITongDocumentView.
//
// What is here: the hooks the template calls (new, open, save), the path
// and title, the modified and not-set-up flags, and the open's dispatch by
// extension (a media file dropped or named on the command line goes to the
// view's add commands), and the project (document/tong_project.h) read from
// and written to .qtd files (document/qtd_file.h). A file is read into a
// new project that replaces the open one only when the whole file was
// read; saving replaces the file atomically. Either failure is shown and
// leaves the document as it was.
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "drovitong/document/qtd_document.h"
#include "drovitong/document/tong_project.h"

class ITongDocumentView {
 public:
  virtual ~ITongDocumentView() = default;
  // A document was set up or opened: the view takes editing commands.
  virtual bool IsSetUp() const = 0;
  // Adds a media file at the current position (extension upper-cased:
  // "AVI", "QVO", "JPG", "BMP", "GIF", "PBL").
  virtual void AddMediaFile(const std::string& path, const std::string& extension) = 0;
  // A new project was set up or a document opened: the view rebuilds itself
  // for it and takes editing commands from now on.
  virtual void DocumentSetUp() {}
  // The project is about to be replaced (New, or an Open whose file was read
  // whole): the view stops what runs on it and forgets its objects.
  virtual void ReleasingProject() {}
};

// Asks for a new project's settings (the project information dialog);
// false when the user cancelled, which keeps the settings passed in.
using ProjectSettingsAsker = std::function<bool(TongProjectSettings&)>;

// The default output movie of a new project: "<avi folder><date and
// time>.avi" after "%s[Orvanta]%d년%d월%d일%d시%d분%d초.avi", at the local
// time now.
std::string DefaultOutputName(const std::string& aviFolder, std::time_t now);

class CDroviTongDoc {
 public:
  static constexpr const char* kUntitled = "이름없음";
  static constexpr const char* kNewTitle = "새파일";
  static constexpr const char* kOutputNameFormat = "%s[Orvanta]%d년%d월%d일%d시%d분%d초.avi";
  static constexpr const char* kOpenErrorFormat =
      "%s 파일을 열 수 없습니다. DroviTong 문서가 아니거나 손상된 파일입니다.";
  static constexpr const char* kSaveErrorFormat = "%s 파일을 저장할 수 없습니다.";

  // startupFlag: the application's start-up flag, cleared by the first
  // OnNewDocument.
  explicit CDroviTongDoc(int& startupFlag);
  virtual ~CDroviTongDoc();
  CDroviTongDoc(const CDroviTongDoc&) = delete;
  CDroviTongDoc& operator=(const CDroviTongDoc&) = delete;

  void SetView(ITongDocumentView* view) { m_view = view; }
  // Without an asker a new project keeps the settings it has.
  void SetSettingsAsker(ProjectSettingsAsker asker) { m_askSettings = std::move(asker); }
  // The folder the default output movie goes in (with its trailing '/').
  void SetAviFolder(std::string folder) { m_aviFolder = std::move(folder); }

  // The framework's new-document hook. The first call (at start) only
  // clears the start-up flag and marks the document not set up; later calls
  // start a new project: the default output name, the settings asked for,
  // empty slots built from them, no path, the title "새파일", not modified,
  // and the view set up. False, the document kept whole, when the settings
  // dialog is cancelled.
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

  CTongProject& Project() { return *m_project; }
  const CTongProject& Project() const { return *m_project; }
  // How objects read from a file are made (MakeTimelineObject by default).
  void SetObjectMaker(TimelineObjectMaker make) { m_makeObject = std::move(make); }
  const TimelineObjectMaker& ObjectMaker() const { return m_makeObject; }

  // Told after the title or the modified flag changed.
  void SetChangeCallback(std::function<void()> callback) { m_changed = std::move(callback); }

 protected:
  // The document file. False, with the message shown, when the file could
  // not be read whole (the open project stays) or not written (the old
  // file stays).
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
  std::unique_ptr<CTongProject> m_project = std::make_unique<CTongProject>();
  TimelineObjectMaker m_makeObject = MakeTimelineObject;
  ProjectSettingsAsker m_askSettings;
  std::string m_aviFolder;
};
