#pragma once
// Adding a media file to a project, without widgets: the kind a file's
// extension stands for, the object made and opened, and the add operation
// of that kind at the current position. Also the open dialogs of the add
// commands (filter, default name, folder kind).
#include <optional>
#include <string>
#include <string_view>

#include "drovitong/document/qtd_document.h"
#include "platform/work_folders.h"

class CTongProject;
class CTimelineObject;

inline constexpr const char* kAddFailedFormat = "%s 파일을 추가할 수 없습니다.";
// A file of a kind the editor does not take (a PNG, a WAV, …).
inline constexpr const char* kUnsupportedMediaFormat =
    "%s 파일은 추가할 수 없는 형식입니다.\n영화는 AVI, 그림은 JPG·BMP·GIF, 소리는 QVO, 그림블록은 PBL 파일을 씁니다.";

// The timeline kind of an upper-cased extension ("AVI", "QVO", "PBL",
// "JPG", "JPEG", "BMP", "GIF"), or 0 for any other.
int MediaKindOf(std::string_view extension);
std::string MediaExtensionOf(std::string_view path);

// Makes the object of the file's kind, opens the file (a failure is shown
// by the object in its own words) and adds it at the project's current
// position, named after the file. A file the project refuses (its path too
// long for the document file, no slot to start in) gets kAddFailedFormat.
// Null when nothing was added.
CTimelineObject* AddMediaToProject(CTongProject& project, const TimelineObjectMaker& make, const std::string& path,
                                   std::string_view extension);

struct MediaDialog {
  const char* filter;
  const char* defaultExtension;
  const char* fileName;
  int folderKind;  // ETongFolderKind
};
// The open dialog of an add command (32771, 32785, 32786).
MediaDialog MediaDialogOf(int command);
// The folder of a kind that dialogs start in.
std::string TongFolderOf(const WorkFolders& folders, int kind);
// Shows the add command's open dialog, starting in its kind's folder, and
// remembers the folder of the file chosen (both only with folders).
std::optional<std::string> AskForMediaFile(int command, WorkFolders* folders);
