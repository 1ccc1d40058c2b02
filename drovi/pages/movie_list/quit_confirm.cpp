#include "drovi/pages/movie_list/quit_confirm.h"

#include "platform/message_box.h"

// Allows quitting unless something is busy; unsaved changes need Yes with a successful save, or
// No. A missing isModified counts as unmodified, and a missing saveProject refuses on Yes.
bool ConfirmQuit(const QuitChecks& checks) {
  if (checks.isBusy && checks.isBusy()) return false;
  if (!checks.isModified || !checks.isModified()) return true;
  switch (ShowMessageBox(kUnsavedProjectQuestion, kMessageTitle, MB_YESNOCANCEL)) {
    case IDYES: return checks.saveProject && checks.saveProject();
    case IDNO: return true;
    default: return false;
  }
}
