/*
 * Registers the audio-sync command: it reads the export's current value, shows the dialog, and
 * writes the value back only when the user accepts.
 */
#include "drovitong/dialogs/sound_sync_command.h"

#include "drovitong/dialogs/sound_sync_dlg.h"
#include "drovitong/drovitong_view.h"
#include "drovitong/export/export_commands.h"
#include "drovitong/tong_commands.h"

void InstallSoundSyncCommand(CDroviTongView& view, CExportCommands& commands) {
  view.SetCommandHandler(kCmdAudioSync, [&view, &commands] {
    double value = ExportAudioSync(commands);
    if (AskSoundSync(value, &view)) SetExportAudioSync(commands, value);
  });
}
