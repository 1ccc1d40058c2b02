#pragma once
// Command 32817: "음성동기" asks for the view's audio-sync value, the one the
// next export uses, and keeps the answer on OK.
class CDroviTongView;
class CExportCommands;

// Plugs the command into the view; commands must live as long as the view.
void InstallSoundSyncCommand(CDroviTongView& view, CExportCommands& commands);
