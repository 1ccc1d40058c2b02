#pragma once
// The stage view's export commands: 32788 asks for the movie's name (AVI
// files, starting in the AVI folder, which then remembers the chosen
// folder) and starts the export job; 32806 stops it after the current
// block; 32815 opens the web movie dialog. While the job runs the view is
// busy and a timer shows the job's latest frame on the stage and its block
// count on the view's time display; the view's
// destruction stops and joins the job first.
#include <string>

class CDroviTongView;
class CExportCommands;

// Plugs the commands into the view; the returned object belongs to the view.
CExportCommands* InstallExportCommands(CDroviTongView& view, std::string aviFolder);

// The audio-sync value the next export uses (the view starts with
// kDefaultAudioSync), held to [0, 1).
void SetExportAudioSync(CExportCommands& commands, double value);
double ExportAudioSync(const CExportCommands& commands);
