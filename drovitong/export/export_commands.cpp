#include "drovitong/export/export_commands.h"

#include <QObject>
#include <QTimer>
#include <memory>

#include "drovitong/drovitong_view.h"
#include "drovitong/export/export_job.h"
#include "drovitong/export/export_timing.h"
#include "drovitong/export/output_is_source.h"
#include "drovitong/server_file_dlg.h"
#include "drovitong/tong_commands.h"
#include "drovitong/tong_folders.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/paths.h"

namespace {
constexpr int kPublishMs = 40;
}  // namespace

class CExportCommands : public QObject {
 public:
  CExportCommands(CDroviTongView& view, std::string aviFolder)
      : QObject(&view), m_view(view), m_aviFolder(std::move(aviFolder)) {
    m_timer.setInterval(kPublishMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { Publish(); });
    view.SetCommandHandler(kCmdExport, [this] { StartExport(); });
    view.SetCommandHandler(kCmdStopExport, [this] {
      if (m_job) m_job->Stop();
    });
    view.SetCommandHandler(kCmdWebMovie, [this] {
      CServerFileDlg dialog(AviFolder(), &m_view);
      dialog.exec();
    });
  }
  ~CExportCommands() override {
    if (m_job) m_job->StopAndJoin();
  }

  // The audio-sync value the next export uses, held to [0, 1).
  void SetAudioSync(double value) { m_audioSync = ClampAudioSync(value); }
  double AudioSync() const { return m_audioSync; }

 private:
  void StartExport() {
    CTongProject* project = m_view.Project();
    if (project == nullptr || m_view.IsBusy()) return;
    FileDialogRequest request{true, "AVI 파일 (*.avi)|*.avi|모든파일 (*.*)|*.*|", "AVI 파일", "*.avi", AviFolder(),
                              true};
    const auto path = ShowFileDialog(request);
    if (!path) return;
    if (OutputIsProjectSource(*project, *path)) {
      ShowMessageBox(kOutputIsSourceText, kMessageTitle, MB_OK | MB_ICONEXCLAMATION);
      return;
    }
    WorkFolders folders;
    folders.avidata = m_aviFolder;
    RememberTongFolder(folders, *path, kTongAviFolder);
    m_aviFolder = folders.avidata;
    m_job = std::make_unique<CExportJob>(*project);
    m_view.SetBusy(EViewBusy::kExporting);
    m_job->Start(*path, m_audioSync);
    m_timer.start();
  }

  // The work folders' AVI folder, read when first needed.
  const std::string& AviFolder() {
    if (m_aviFolder.empty()) m_aviFolder = LoadTongFolders(paths::ProgramFolder()).avidata;
    return m_aviFolder;
  }

  // The job's slot becomes current, its latest frame is shown and the time
  // display shows its block count (a block lasts a quarter second); at the
  // end the document's own position is current again, on the stage and the
  // time display.
  void Publish() {
    if (!m_job) return;
    m_view.ShowTime(m_job->Blocks());
    if (CTongProject* project = m_view.Project(); project != nullptr && m_job->Slot() > 0) {
      project->SetCurrentSlot(m_job->Slot());
    }
    if (const auto frame = m_job->LatestFrame(); frame && !frame->empty()) m_view.ShowPublishedFrame(*frame);
    if (m_job->IsRunning()) return;
    m_timer.stop();
    m_job->StopAndJoin();
    // The stage shows the document at its own position again, not the
    // last frame the job made.
    if (CTongProject* project = m_view.Project()) project->SeekTo(project->CurrentTime());
    m_view.SetBusy(EViewBusy::kIdle);
    m_view.RedrawStage();
    if (CTongProject* project = m_view.Project()) m_view.ShowTime(project->CurrentTime());
  }

  CDroviTongView& m_view;
  std::string m_aviFolder;
  double m_audioSync = kDefaultAudioSync;
  std::unique_ptr<CExportJob> m_job;
  QTimer m_timer;
};

CExportCommands* InstallExportCommands(CDroviTongView& view, std::string aviFolder) {
  return new CExportCommands(view, std::move(aviFolder));
}

void SetExportAudioSync(CExportCommands& commands, double value) { commands.SetAudioSync(value); }

double ExportAudioSync(const CExportCommands& commands) { return commands.AudioSync(); }
