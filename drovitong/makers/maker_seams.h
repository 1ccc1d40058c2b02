#pragma once
// Where the makers meet the editor's small dialogs: the block size question
// (213), the block load dialog after a save (214) and the notice after a
// sound was made (216).
#include <optional>
#include <string>

class QWidget;
struct BlockLoadRequest;
struct WorkFolders;

// Asks the block size; true with the new sides on OK.
bool AskMakerBlockSize(int& width, int& height, QWidget* parent);
// Shows the saved block's path in the block load dialog, starting at fps;
// true with the request to add on OK.
bool ConfirmMadeBlock(BlockLoadRequest& request, WorkFolders& folders, QWidget* parent);
// Tells that a sound file was made; the path to add (the user may have
// renamed it), or nothing when it is not to be added.
std::optional<std::string> ConfirmMadeSound(const std::string& path, QWidget* parent);
