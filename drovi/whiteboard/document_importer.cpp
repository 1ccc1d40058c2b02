/*
 * Runs one document import from start to finish, and wraps it in a worker thread. When asked,
 * ImportDocument first checks for the old-format signature. It then copies the file into a fresh
 * private folder and runs the converter there with its own profile to produce a PDF. Each page is
 * rendered through CPdfPageRenderer, and the phase and page counts go out through the shared
 * SImportProgress. CDocumentImporter runs one worker at a time, passes the stop token into the
 * import and hands the outcome to the caller's callback on the worker thread.
 */
#include "drovi/whiteboard/document_importer.h"

#include <QUrl>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "drovi/whiteboard/document_import_converter.h"
#include "drovi/whiteboard/document_import_renderer.h"
#include "platform/paths.h"
#include "platform/regular_file_read.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kOldHwpSignature = "HWP Document File V";
constexpr const char* kNoTempFolderText = "임시 폴더를 만들 수 없습니다.";
constexpr const char* kSheetPdfFilter =
    R"(pdf:calc_pdf_Export:{"SinglePageSheets":{"type":"boolean","value":"true"}})";

// A private folder for one import, removed with everything in it.
class CImportFolder {
 public:
  // An empty parent leaves the path empty, so Made() reports failure; mkdtemp replaces the Xs in
  // the pattern in place and creates the folder.
  explicit CImportFolder(const std::string& parent) {
    if (parent.empty()) return;
    std::string pattern = paths::WithTrailingSlash(parent) + "import-XXXXXX";
    if (::mkdtemp(pattern.data())) m_path = pattern + "/";
  }
  // Errors are ignored here; a folder that was never made leaves the path empty and has nothing to
  // remove.
  ~CImportFolder() {
    if (m_path.empty()) return;
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
  }
  // Copying is deleted so that only one object ever removes the folder.
  CImportFolder(const CImportFolder&) = delete;
  CImportFolder& operator=(const CImportFolder&) = delete;

  bool Made() const { return !m_path.empty(); }
  const std::string& Path() const { return m_path; }

 private:
  std::string m_path;
};

// True only when the first bytes read back in full and equal the signature; a short file or a
// failed read counts as no match.
bool StartsWithOldHwpSignature(const std::string& path) {
  std::string head;
  return ReadRegularFileHead(path, kOldHwpSignature.size(), &head) == ERegularFileRead::kRead &&
         head == kOldHwpSignature;
}

// Lowercases each byte of the upper-cased extension, so "DOCX" becomes "docx".
std::string LowerExtension(const std::string& path) {
  std::string extension = paths::UpperExtension(path);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

// Failures tied to the file carry the title, the file name and the reason; the newer-format and
// converter-missing cases return bare messages instead.
SDocumentImportOutcome Failed(const std::string& path, const char* reason) {
  return {EImportStatus::kFailed, {}, ImportFailureText(path, reason)};
}

SDocumentImportOutcome Cancelled() { return {EImportStatus::kCancelled, {}, {}}; }

}  // namespace

std::string ImportFailureText(const std::string& path, const std::string& reason) {
  return std::string(kImportFailedTitle) + "\r\n" + paths::FileNameOf(path) + "\r\n" + reason;
}

SDocumentImportOutcome ImportDocument(const SDocumentImportRequest& request,
                                      const SDocumentImporterSettings& settings,
                                      SImportProgress& progress, std::stop_token stop) {
  // Reset first, so a reused progress object shows no counts from an earlier import.
  progress.phase = EImportPhase::kConverting;
  progress.pagesDone = 0;
  progress.pageCount = 0;
  if (request.oldHwpOnly && !StartsWithOldHwpSignature(request.path))
    return {EImportStatus::kFailed, {}, kNewerHwpText};

  // Created before any conversion, so the copy, the profile and the PDF are removed on every later
  // return, including a cancel.
  const CImportFolder folder(settings.tempFolder.empty() ? paths::TempFolder()
                                                         : settings.tempFolder);
  if (!folder.Made()) return Failed(request.path, kNoTempFolderText);

  // The converter sees only names of our own making.
  const std::string extension = LowerExtension(request.path);
  // Example: "Report.DOCX" is copied as "document.docx" in the folder; a file with no extension
  // becomes plain "document".
  const std::string document =
      folder.Path() + "document" + (extension.empty() ? "" : "." + extension);
  const std::string outFolder = folder.Path() + "out";
  std::error_code error;
  // Either a failed copy or a failed output folder is reported as an unreadable document.
  if (!fs::copy_file(request.path, document, error) || !fs::create_directory(outFolder, error))
    return Failed(request.path, kDamagedDocumentText);

  // The profile folder lives inside the import folder and is removed with it; the option takes it
  // as a fully encoded file URL.
  const std::string profile =
      QUrl::fromLocalFile(QString::fromStdString(folder.Path() + "profile"))
          .toString(QUrl::FullyEncoded)
          .toStdString();
  const std::string pdf = outFolder + "/document.pdf";
  // Each run passes the import folder and the time limit to RunConverter, and the stop token can
  // end it early.
  auto convert = [&](const char* target) {
    return RunConverter({settings.converter,
                         {"-env:UserInstallation=" + profile, "--headless", "--norestore",
                          "--convert-to", target, "--outdir", outFolder, document},
                         folder.Path(),
                         settings.timeLimit},
                        stop);
  };
  // Spreadsheets try one page per sheet first. If the converter exits but writes no PDF, a plain
  // conversion is tried once, and its end replaces the first one.
  EConverterEnd end = convert(request.pagePerSheet ? kSheetPdfFilter : "pdf");
  if (end == EConverterEnd::kExited && request.pagePerSheet && !paths::FileExists(pdf))
    end = convert("pdf");
  switch (end) {
    // A converter that cannot start gets the bare missing-converter message, without the file
    // name.
    case EConverterEnd::kFailedToStart:
      return {EImportStatus::kFailed, {}, kConverterMissingText};
    case EConverterEnd::kTimedOut:
      return Failed(request.path, kTimeLimitText);
    case EConverterEnd::kStopped:
      return Cancelled();
    case EConverterEnd::kExited:
      break;
  }

  // The exit code says nothing: only pages that render count.
  CPdfPageRenderer renderer;
  // A missing or unreadable PDF ends up here, whatever the converter's exit was.
  if (!renderer.Open(pdf)) return Failed(request.path, kDamagedDocumentText);
  const int count = renderer.PageCount();
  // Checked before anything is rendered, so a 201-page PDF fails at once; pageCount is published
  // only after this check.
  if (count > kMaxImportPages) return Failed(request.path, kTooManyPagesText);
  progress.pageCount = count;
  progress.phase = EImportPhase::kRendering;
  std::vector<QImage> pages;
  pages.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    // Stop is checked before each page, so a cancel takes effect within one render.
    if (stop.stop_requested()) return Cancelled();
    QImage page = renderer.Render(i, request.fit);
    // One page that fails to render fails the whole import, and the pages already rendered are
    // dropped.
    if (page.isNull()) return Failed(request.path, kDamagedDocumentText);
    pages.push_back(std::move(page));
    progress.pagesDone = i + 1;
  }
  // Checked again after the last page, so a stop that came during that page still ends as
  // kCancelled.
  if (stop.stop_requested()) return Cancelled();
  return {EImportStatus::kDone, std::move(pages), {}};
}

CDocumentImporter::CDocumentImporter(SDocumentImporterSettings settings)
    : m_settings(std::move(settings)) {}

// Stop is requested first and then waited for, so a running import is asked to end rather than
// waited out.
CDocumentImporter::~CDocumentImporter() {
  Cancel();
  Join();
}

void CDocumentImporter::Start(SDocumentImportRequest request, DoneCallback done) {
  // Waits for an earlier import to finish without cancelling it, so Start blocks until that import
  // is done.
  Join();
  m_running = true;
  // The request and the callback are moved into the thread; the worker reads m_settings and writes
  // m_progress of this object, so the object must outlive the worker.
  m_worker = std::jthread([this, request = std::move(request),
                           done = std::move(done)](std::stop_token stop) {
    SDocumentImportOutcome outcome = ImportDocument(request, m_settings, m_progress, stop);
    if (done) done(std::move(outcome));
    // Cleared only after the callback returns, so Running() stays true while done runs.
    m_running = false;
  });
}

// Does nothing when there is no worker.
void CDocumentImporter::Cancel() {
  if (m_worker.joinable()) m_worker.request_stop();
}

void CDocumentImporter::Join() {
  if (m_worker.joinable()) m_worker.join();
}
