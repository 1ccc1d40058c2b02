#pragma once
// CDocumentImporter: turns an office document into board pictures, one per
// page, slide or sheet. A worker thread copies the document into a private
// folder of its own, has the converter program write a PDF there and renders
// its pages; the folder goes after every outcome. No widgets: the board
// window shows the progress and adds the pictures.
#include <QImage>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "drovi/whiteboard/document_import_sizing.h"

inline constexpr std::chrono::seconds kImportTimeLimit{120};
inline constexpr int kMaxImportPages = 200;

inline constexpr const char* kConverterMissingText =
    "문서 변환 프로그램이 설치되어 있지 않습니다.\r\n libreoffice-writer-nogui, "
    "libreoffice-calc-nogui, libreoffice-impress-nogui 패키지를 설치해야 합니다.";
inline constexpr const char* kImportFailedTitle = "읽어오기 실패";
inline constexpr const char* kDamagedDocumentText = "문서 형식을 읽을 수 없거나 손상된 파일입니다.";
inline constexpr const char* kTimeLimitText = "변환 시간(120초)이 지났습니다.";
inline constexpr const char* kTooManyPagesText = "페이지가 너무 많습니다 (최대 200 페이지).";
inline constexpr const char* kNewerHwpText =
    "이 한글 문서 형식은 읽을 수 없습니다.\r\n한글 97 형식으로 저장한 뒤 다시 불러오십시오.";

// What one import asks for.
struct SDocumentImportRequest {
  std::string path;
  EPageFit fit = EPageFit::kDocumentWidth;
  // Spreadsheets: one page per sheet first, plain pages when that writes nothing.
  bool pagePerSheet = false;
  // HWP: only the old formats the converter reads are passed on.
  bool oldHwpOnly = false;
};

enum class EImportStatus { kDone, kCancelled, kFailed };
enum class EImportPhase { kConverting, kRendering };

struct SDocumentImportOutcome {
  EImportStatus status = EImportStatus::kFailed;
  std::vector<QImage> pages;  // every page, or none
  std::string message;        // the box's text for kFailed, else empty
};

// Where an import stands; written by the worker, read by anyone.
struct SImportProgress {
  std::atomic<EImportPhase> phase{EImportPhase::kConverting};
  std::atomic<int> pagesDone{0};
  std::atomic<int> pageCount{0};
};

struct SDocumentImporterSettings {
  std::string converter = "soffice";  // looked up on the PATH
  std::chrono::milliseconds timeLimit = kImportTimeLimit;
  std::string tempFolder;  // the suite's temporary folder when empty
};

// The whole import on the calling thread.
SDocumentImportOutcome ImportDocument(const SDocumentImportRequest& request,
                                      const SDocumentImporterSettings& settings,
                                      SImportProgress& progress, std::stop_token stop);

class CDocumentImporter {
 public:
  using DoneCallback = std::function<void(SDocumentImportOutcome)>;

  explicit CDocumentImporter(SDocumentImporterSettings settings = {});
  // Cancels a running import and waits for it (its converter ended).
  ~CDocumentImporter();
  CDocumentImporter(const CDocumentImporter&) = delete;
  CDocumentImporter& operator=(const CDocumentImporter&) = delete;

  // Starts an import on the worker thread (joining any earlier one); done is
  // called once on the worker with the outcome.
  void Start(SDocumentImportRequest request, DoneCallback done);
  // Asks the running import to stop; it ends as kCancelled.
  void Cancel();
  // Waits for the worker to end.
  void Join();

  const SImportProgress& Progress() const { return m_progress; }
  bool Running() const { return m_running.load(); }

 private:
  SDocumentImporterSettings m_settings;
  SImportProgress m_progress;
  std::atomic<bool> m_running{false};
  std::jthread m_worker;
};

// "읽어오기 실패" with the file's name and the reason, as the box shows it.
std::string ImportFailureText(const std::string& path, const std::string& reason);
