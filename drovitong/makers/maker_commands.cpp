/*
 * Wires three command handlers onto the stage view: making a picture block and offering it for
 * loading, making a QVO from a chosen sound file through its dialog, and adding audio. When adding
 * audio, a QVO file is added directly and any other file is first converted by a CQvoMaker under a
 * progress window. That conversion ties the maker to a progress adapter that reads its block
 * counts and marks itself finished on the maker's finishing message. After the window closes the
 * maker is stopped, and a stopped or failed run removes the partial output before anything is
 * added.
 */
#include "drovitong/makers/maker_commands.h"

#include <QObject>

#include <cstdio>

#include "drovitong/dialogs/block_load_dlg.h"
#include "drovitong/document/tong_project.h"
#include "drovitong/drovitong_view.h"
#include "drovitong/makers/block_maker_dlg.h"
#include "drovitong/makers/maker_job.h"
#include "drovitong/makers/maker_seams.h"
#include "drovitong/makers/qvo_maker_dlg.h"
#include "drovitong/panels/view_panels.h"
#include "drovitong/timeline/qvo_maker.h"
#include "drovitong/tong_commands.h"
#include "drovitong/tong_folders.h"
#include "drovitong/view/media_add.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/user_messages.h"

namespace {

// The making as the progress window sees it; finished once the maker's one
// notice arrived, which comes after its file is closed.
class CQvoMakingProgress : public QObject, public IProgressJob {
 public:
  // Adapts CQvoMaker to IProgressJob. Start receives this object, and Finished turns true only
  // when a user event carrying kMsgAudioMakerFinishing reaches customEvent.
  explicit CQvoMakingProgress(CQvoMaker& maker) : m_maker(maker) {}
  int Done() const override { return m_maker.BlocksDone(); }
  int Total() const override { return m_maker.BlockCount(); }
  bool Finished() const override { return m_told; }
  // The stop is recorded before the maker is asked to stop, so MakeAudioObjectFrom can tell a user
  // stop from a failure after the window closes.
  void RequestStop() override {
    m_stopped = true;
    m_maker.Stop();
  }
  bool Stopped() const { return m_stopped; }

 protected:
  // The event type is checked before the cast, and other user messages are ignored.
  void customEvent(QEvent* event) override {
    if (event->type() == CUserMessageEvent::Type() &&
        static_cast<const CUserMessageEvent*>(event)->Message() == kMsgAudioMakerFinishing)
      m_told = true;
  }

 private:
  CQvoMaker& m_maker;
  bool m_told = false;
  bool m_stopped = false;
};

void MakeBlock(CDroviTongView& view, WorkFolders& folders) {
  std::string path;
  {
    // The dialog lives only inside this block, so it is destroyed before the block is offered for
    // loading; only its path survives.
    CBlockMakerDlg dialog(folders, &view);
    dialog.exec();
    path = dialog.BlockPath();
  }
  const CTongProject* project = view.Project();
  // Nothing is offered when the dialog gave no path or the view has no project, since the load
  // request needs the project's frame rate.
  if (path.empty() || project == nullptr) return;
  BlockLoadRequest request{path, project->Fps()};
  // The block is added only when the load dialog is accepted and leaves a nonempty path.
  if (ConfirmMadeBlock(request, folders, &view)) AddLoadedBlock(view, request);
}

void MakeQvo(WorkFolders& folders, QWidget* parent) {
  FileDialogRequest request;
  request.filter = kQvoMakerSourceFilter;
  // The dialog opens on the audio folder with mp3 files preselected; the chosen file's folder is
  // remembered as the new audio folder.
  request.fileName = "*.mp3";
  request.folder = TongFolderOf(folders, kTongAudioFolder);
  const std::optional<std::string> source = ShowFileDialog(request);
  if (!source) return;
  RememberTongFolder(folders, *source, kTongAudioFolder);
  CQvoMakerDlg dialog(*source, folders, parent);
  dialog.exec();
}

void AddAudio(CDroviTongView& view, WorkFolders& folders) {
  const std::optional<std::string> path = AskForMediaFile(kCmdAddAudio, &folders);
  if (!path) return;
  const std::string extension = MediaExtensionOf(*path);
  // A QVO is added as it is; every other extension goes through the conversion in
  // MakeAudioObjectFrom.
  if (extension == "QVO") {
    view.AddMediaFile(*path, extension);
    return;
  }
  MakeAudioObjectFrom(view, folders, *path);
}

}  // namespace

void MakeAudioObjectFrom(CDroviTongView& view, WorkFolders& folders, const std::string& soundPath) {
  CQvoMaker maker;
  CQvoMakingProgress progress(maker);
  maker.Start(soundPath, TongFolderOf(folders, kTongAudioFolder), &progress);
  // Keeps the UI running until the progress window closes, either on the finishing message or on a
  // user stop.
  WaitUnderProgress(progress, &view);
  // Stop is called on every path out of the window, including a normal finish, before the output
  // is inspected or removed.
  maker.Stop();
  if (progress.Stopped()) {
    // A user stop removes whatever output was begun and shows no message.
    if (!maker.OutputPath().empty()) std::remove(maker.OutputPath().c_str());
    return;
  }
  // Any result other than kFinished counts as a failure: the partial output is removed and the
  // maker's error text is shown.
  if (maker.Result() != EQvoResult::kFinished) {
    if (!maker.OutputPath().empty()) std::remove(maker.OutputPath().c_str());
    ShowMessageBox(maker.ErrorText(), kMessageTitle, MB_OK | MB_ICONSTOP);
    return;
  }
  // The path the notice returns is the one added, with type QVO; a refused notice adds nothing and
  // leaves the made file in place.
  if (const std::optional<std::string> made = ConfirmMadeSound(maker.OutputPath(), &view))
    view.AddMediaFile(*made, "QVO");
}

void InstallMakerCommands(CDroviTongView& view, WorkFolders& folders) {
  // Each lambda captures view and folders by reference.
  view.SetCommandHandler(kCmdMakeBlock, [&view, &folders] { MakeBlock(view, folders); });
  view.SetCommandHandler(kCmdMakeQvo, [&view, &folders] { MakeQvo(folders, &view); });
  view.SetCommandHandler(kCmdAddAudio, [&view, &folders] { AddAudio(view, folders); });
}
