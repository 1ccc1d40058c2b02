#pragma once
// The file-dialog service. Pages ask for a file to open or a name to save
// under through ShowFileDialog, and for a colour or a font through
// ShowColorDialog and ShowFontDialog; the program installs handlers that show
// real dialogs, a test installs ones that record the request and answer it.
// The service itself adds the default extension and asks before a save
// replaces an existing file, so every handler behaves alike.
#include <QColor>
#include <QFont>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct FileDialogRequest {
  bool save = false;             // a save dialog, else an open dialog
  // Filters as the pages write them: "Description|pattern;pattern|...|",
  // e.g. "AVI Files (*.avi)|*.avi|All Files (*.*)|*.*||".
  std::string filter;
  // Without the dot ("AVI", or a text that begins with it: "AVI 파일"); its
  // leading letters are added when the name has no extension (see
  // DefaultExtensionOf).
  std::string defaultExtension;
  std::string fileName;          // the name first shown ("*.avi" or a name)
  std::string folder;            // the folder first shown
  bool confirmOverwrite = true;  // save: ask before replacing an existing file
  bool multiSelect = false;      // open: several files may be chosen, one path per line
};

// A handler shows the dialog and returns the chosen path (UTF-8), or nothing
// when the user cancelled.
using FileDialogHandler = std::function<std::optional<std::string>(const FileDialogRequest&)>;

// Shows the dialog and returns the chosen path, with the default extension
// added and, for a save over an existing file, only after the user agreed
// (a "no" shows the dialog again). Nothing when cancelled or when no handler
// is installed. From a worker thread the dialog runs on the UI thread.
std::optional<std::string> ShowFileDialog(const FileDialogRequest& request);

// Installs the handler and returns the one it replaces.
FileDialogHandler SetFileDialogHandler(FileDialogHandler handler);

// The colour and font requests: the handler gets the value the dialog starts
// from and returns the choice, or nothing when the user cancelled.
using ColorDialogHandler = std::function<std::optional<QColor>(const QColor& initial)>;
using FontDialogHandler = std::function<std::optional<QFont>(const QFont& initial)>;

// As ShowFileDialog: nothing when cancelled or when no handler is installed;
// from a worker thread the dialog runs on the UI thread. An invalid colour
// counts as cancelled.
std::optional<QColor> ShowColorDialog(const QColor& initial);
std::optional<QFont> ShowFontDialog(const QFont& initial);

// Install a handler and return the one it replaces.
ColorDialogHandler SetColorDialogHandler(ColorDialogHandler handler);
FontDialogHandler SetFontDialogHandler(FontDialogHandler handler);

// One filter of a request: its description and its patterns ("*.avi").
struct FileFilter {
  std::string description;
  std::vector<std::string> patterns;
};

// Parses "Description|pattern;pattern|...|" (an empty description ends it).
std::vector<FileFilter> ParseFileFilter(std::string_view filter);

// A glob that matches pattern in any letter case: "*.avi" -> "*.[aA][vV][iI]".
std::string CaseInsensitiveGlob(std::string_view pattern);

// The extension a request's default-extension text stands for: its leading
// letters and digits ("AVI 파일" -> "AVI"), in the letter case of the first
// filter pattern "*.ext" that spells the same extension ("*.avi" -> "avi"),
// else as the text writes them. Empty when the text starts with neither.
std::string DefaultExtensionOf(std::string_view text, std::string_view filter);

// path with "." + extension added when its file name has no extension.
std::string WithDefaultExtension(const std::string& path, std::string_view extension);

// The question asked before a save replaces path.
std::string OverwriteQuestion(const std::string& path);
