/*
 * Adds a chosen media file to a project. The upper-cased extension picks a timeline kind, the
 * caller's maker builds an object of that kind, and the object opens the file. The project's add
 * call for that kind then places it. The add commands' dialogs come from MediaDialogOf, start in
 * the folder TongFolderOf picks, and report the chosen folder back to RememberTongFolder.
 */
#include "drovitong/view/media_add.h"

#include "drovitong/document/tong_project.h"
#include "drovitong/timeline/audio_object.h"
#include "drovitong/timeline/block_object.h"
#include "drovitong/timeline/object_message.h"
#include "drovitong/tong_commands.h"
#include "drovitong/tong_folders.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/paths.h"

// The comparisons are exact and case-sensitive, so "avi" gives 0 and callers must pass the
// extension upper-cased.
int MediaKindOf(std::string_view extension) {
  if (extension == "AVI") return kTimelineMovie;
  if (extension == "QVO") return kTimelineAudio;
  if (extension == "PBL") return kTimelineBlock;
  if (extension == "JPG" || extension == "JPEG" || extension == "BMP" || extension == "GIF") return kTimelinePicture;
  return 0;
}

namespace {

// A refusal of a file being added: the format with the file in its "%s".
void ShowAddMessage(const char* format, const std::string& file) {
  ShowMessageBox(TextWithPath(format, file), kMessageTitle, MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

std::string MediaExtensionOf(std::string_view path) { return paths::UpperExtension(path); }

CTimelineObject* AddMediaToProject(CTongProject& project, const TimelineObjectMaker& make, const std::string& path,
                                   std::string_view extension) {
  const int kind = MediaKindOf(extension);
  // An unknown kind is refused with the file name alone, while a refused add below names the full
  // path.
  if (kind == 0) {
    ShowAddMessage(kUnsupportedMediaFormat, paths::FileNameOf(path));
    return nullptr;
  }
  std::unique_ptr<CTimelineObject> object = make ? make(kind) : nullptr;
  // A failed open returns null with no message here.
  if (object == nullptr || !object->Open(path)) return nullptr;
  object->SetName(paths::FileNameOf(path));
  CTimelineObject* added = nullptr;
  switch (kind) {
    case kTimelineMovie: added = project.AddMovie(std::move(object), project.CurrentTime()); break;
    case kTimelineAudio: {
      const auto* audio = dynamic_cast<const CAudioObject*>(object.get());
      // Falls back to 0 blocks (or 0 frames below) when the object is not of the expected class.
      const int blocks = audio != nullptr ? audio->BlockCount() : 0;
      added = project.AddAudio(std::move(object), blocks);
      break;
    }
    case kTimelineBlock: {
      // A dropped block plays at the document's rate.
      const auto* block = dynamic_cast<const CBlockObject*>(object.get());
      const std::int32_t frames = block != nullptr ? block->FrameCount() : 0;
      added = project.AddBlock(std::move(object), frames, project.Fps());
      break;
    }
    // Every picture kind lands here.
    default: added = project.AddPicture(std::move(object)); break;
  }
  if (added == nullptr) ShowAddMessage(kAddFailedFormat, path);
  return added;
}

MediaDialog MediaDialogOf(int command) {
  // Any other command, the audio command included, gets the audio dialog.
  switch (command) {
    case kCmdAddMovie: return {"AVI Files (*.avi)|*.avi|", "AVI", "*.avi", kTongAviFolder};
    case kCmdAddPicture:
      return {"JPG Files (*.jpg)|*.jpg|BMP Files (*.bmp)|*.bmp|GIF Files (*.gif)|*.gif|", "JPG", "*.jpg",
              kTongPictureFolder};
    default:
      return {"QVO 파일 (*.qvo)|*.qvo|MP3 Files (*.mp3)|*.mp3|WAV Files (*.wav)|*.wav|AVI Files (*.avi)|*.avi|"
              "모든파일 (*.*)|*.*|",
              "QVO", "*.qvo", kTongAudioFolder};
  }
}

std::string TongFolderOf(const WorkFolders& folders, int kind) {
  switch (kind) {
    case kTongProjectFolder: return folders.project;
    case kTongAviFolder: return folders.avidata;
    case kTongPictureFolder: return folders.imgdata;
    case kTongAudioFolder: return folders.audio;
    case kTongVideoFolder: return folders.video;
    default: return {};
  }
}

// With null folders, the dialog gets no start folder and nothing is remembered.
std::optional<std::string> AskForMediaFile(int command, WorkFolders* folders) {
  const MediaDialog kind = MediaDialogOf(command);
  FileDialogRequest request;
  request.filter = kind.filter;
  request.defaultExtension = kind.defaultExtension;
  request.fileName = kind.fileName;
  if (folders != nullptr) request.folder = TongFolderOf(*folders, kind.folderKind);
  std::optional<std::string> path = ShowFileDialog(request);
  if (path && folders != nullptr) RememberTongFolder(*folders, *path, kind.folderKind);
  return path;
}
