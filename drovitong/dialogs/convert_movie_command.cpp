/*
 * Handles the add-movie command. A chosen file that opens as an own movie is added directly; any
 * other file is offered to the conversion dialog, and its result is then added. The installed
 * handler holds view and folders by reference and setup by value, and it calls setup anew on every
 * command. An empty setup falls back to InstalledHandOverSetup().
 */
#include "drovitong/dialogs/convert_movie_command.h"

#include "drovitong/dialogs/convert_movie_dlg.h"
#include "drovitong/drovitong_view.h"
#include "drovitong/timeline/own_movie_index.h"
#include "drovitong/tong_commands.h"
#include "drovitong/view/media_add.h"
#include "media/avi_byte_source.h"

namespace {

constexpr const char* kMovieExtension = "AVI";

void AddMovieFromDialog(CDroviTongView& view, WorkFolders& folders, const std::function<HandOverSetup()>& setup) {
  const std::optional<std::string> path = AskForMediaFile(kCmdAddMovie, &folders);
  if (!path) return;
  AddMovieOrOfferConversion(view, *path, setup ? setup() : InstalledHandOverSetup());
}

}  // namespace

bool IsOwnMovieFile(const std::string& path) {
  // A file that cannot be opened and one whose index fails both give false; the index is opened
  // only when the source exists.
  std::unique_ptr<IAviByteSource> source = CAviFileSource::Opener()(path);
  COwnMovieIndex index;
  return source != nullptr && index.Open(*source);
}

void AddMovieOrOfferConversion(CDroviTongView& view, const std::string& path, const HandOverSetup& setup) {
  if (IsOwnMovieFile(path)) {
    view.AddMediaFile(path, kMovieExtension);
    return;
  }
  std::string converted;
  {
    CConvertMovieDlg dialog(path, setup, &view);
    // Nothing is added when the dialog closes without acceptance, or is accepted before the
    // conversion is done.
    if (dialog.exec() != QDialog::Accepted || !dialog.Done()) return;
    converted = dialog.ResultPath();
  }
  // A result that fails the check gets the movie object's own message.
  view.AddMediaFile(converted, kMovieExtension);
}

void InstallAddMovieCommand(CDroviTongView& view, WorkFolders& folders, std::function<HandOverSetup()> setup) {
  view.SetCommandHandler(kCmdAddMovie,
                         [&view, &folders, setup = std::move(setup)] { AddMovieFromDialog(view, folders, setup); });
}
