#include "drovitong/makers/maker_seams.h"

// Until the editor's settings dialogs are in, the size stays as it is and
// what was made is added as it is.
bool AskMakerBlockSize(int&, int&, QWidget*) { return false; }

bool ConfirmMadeBlock(const std::string&, QWidget*) { return true; }

std::optional<std::string> ConfirmMadeSound(const std::string& path, QWidget*) { return path; }
