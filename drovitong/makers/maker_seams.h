#pragma once
// Where the makers meet the editor's small dialogs: the block size question,
// and the notices after a block or a sound was made. One function each.
#include <optional>
#include <string>

class QWidget;

// Asks the block size; true with the new sides on OK.
bool AskMakerBlockSize(int& width, int& height, QWidget* parent);
// Tells that a block was saved; true when it is to be added to the document.
bool ConfirmMadeBlock(const std::string& path, QWidget* parent);
// Tells that a sound file was made; the path to add (the user may have
// renamed it), or nothing when it is not to be added.
std::optional<std::string> ConfirmMadeSound(const std::string& path, QWidget* parent);
