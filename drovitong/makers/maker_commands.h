#pragma once
// The makers' commands of the stage view: the picture block maker (32779),
// the QVO maker (32787), and the audio object command (32786), which adds a
// QVO at once and first makes any other sound file into one.
#include <string>

class CDroviTongView;
struct WorkFolders;

inline constexpr const char* kQvoMakerSourceFilter =
    "MP3 Files (*.mp3)|*.mp3|WAVE Files (*.wav)|*.wav|AVI Files (*.avi)|*.avi|모든 파일 (*.*)|*|";

// folders must outlive the view's handlers.
void InstallMakerCommands(CDroviTongView& view, WorkFolders& folders);

// 32786's making road for a sound file that is not a QVO: the QVO is made
// under the progress window; once made, the notice's OK adds it. A stop
// there removes the partial file; a failure shows its message.
void MakeAudioObjectFrom(CDroviTongView& view, WorkFolders& folders, const std::string& soundPath);
