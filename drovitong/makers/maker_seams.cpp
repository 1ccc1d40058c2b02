/*
 * Thin adapters from the makers to the dialogs: the size question copies the sides through a
 * BlockSize, and the two confirmations turn dialog results into a boolean or an optional path.
 */
#include "drovitong/makers/maker_seams.h"

#include "drovitong/dialogs/block_load_dlg.h"
#include "drovitong/dialogs/block_size_dlg.h"
#include "drovitong/dialogs/sound_made_dlg.h"

bool AskMakerBlockSize(int& width, int& height, QWidget* parent) {
  BlockSize size{width, height};
  // Width and height are left unchanged when the dialog is refused.
  if (!AskBlockSize(size, parent)) return false;
  width = size.width;
  height = size.height;
  return true;
}

bool ConfirmMadeBlock(BlockLoadRequest& request, WorkFolders& folders, QWidget* parent) {
  // An accepted dialog that left the path empty still counts as a refusal.
  return AskBlockLoad(request, folders, parent) && !request.path.empty();
}

std::optional<std::string> ConfirmMadeSound(const std::string& path, QWidget* parent) {
  CSoundMadeDlg dialog(path, parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Path();
}
