/*
 * Maps the first dropped file to a page action. A mode-specific table is chosen, the file's
 * upper-cased extension is looked up in it, and the result is returned as a DropRoute.
 */
#include "drovi/pages/drop_routing.h"

#include "platform/paths.h"

namespace {

// One row of a table: an upper-case extension and the action it triggers.
struct ExtensionAction {
  const char* extension;
  EDropAction action;
};

// Compared in this order; MPG and MP4 are not taken on the whiteboard.
constexpr ExtensionAction kEditTable[] = {
    {"AVI", EDropAction::kAddMovie}, {"WMV", EDropAction::kAddMovie},
    {"ASF", EDropAction::kAddMovie}, {"MPG", EDropAction::kAddMovie},
    {"MP4", EDropAction::kAddMovie}, {"ORV", EDropAction::kOpenProject},
};
// The recording table also accepts sound files, but it has no ORV entry.
constexpr ExtensionAction kRecordTable[] = {
    {"AVI", EDropAction::kRecordLoadMovie}, {"WMV", EDropAction::kRecordLoadMovie},
    {"ASF", EDropAction::kRecordLoadMovie}, {"MPG", EDropAction::kRecordLoadMovie},
    {"MP4", EDropAction::kRecordLoadMovie}, {"MP3", EDropAction::kRecordSetMusic},
    {"WAV", EDropAction::kRecordSetMusic},
};
// Several extensions can map to the same import action, for example PPT and PPTX.
constexpr ExtensionAction kWhiteboardTable[] = {
    {"AVI", EDropAction::kLectureLoadMovie}, {"WMV", EDropAction::kLectureLoadMovie},
    {"ASF", EDropAction::kLectureLoadMovie}, {"MP3", EDropAction::kLectureSetMusic},
    {"WAV", EDropAction::kLectureSetMusic},  {"GIF", EDropAction::kInsertPicture},
    {"JPG", EDropAction::kInsertPicture},    {"BMP", EDropAction::kInsertPicture},
    {"HWP", EDropAction::kImportHwp},        {"PPT", EDropAction::kImportPowerPoint},
    {"DOC", EDropAction::kImportWord},       {"XLS", EDropAction::kImportExcel},
    {"XLSX", EDropAction::kImportExcel},     {"PPTX", EDropAction::kImportPowerPoint},
    {"DOCX", EDropAction::kImportWord},      {"QMR", EDropAction::kLoadBoard},
};

// Walks the table in order and returns the first exact, case-sensitive match, so the extension
// must already be upper-case.
template <size_t N>
EDropAction Lookup(const ExtensionAction (&table)[N], const std::string& extension) {
  for (const ExtensionAction& entry : table)
    if (extension == entry.extension) return entry.action;
  return EDropAction::kNone;
}

}  // namespace

DropRoute RouteDroppedFiles(int mode, const std::vector<std::string>& files, bool busy) {
  DropRoute route;
  // An empty list or a busy page gives a route with kNone and an empty path.
  if (files.empty() || busy) return route;
  const std::string& path = files.front();
  const std::string extension = paths::UpperExtension(path);
  // A name with no extension matches nothing.
  if (extension.empty()) return route;
  switch (mode) {
    case 0: route.action = Lookup(kEditTable, extension); break;
    case 1: route.action = Lookup(kRecordTable, extension); break;
    case 2: route.action = Lookup(kWhiteboardTable, extension); break;
    // Any mode other than 0, 1 or 2 leaves the action at kNone.
    default: break;
  }
  // Path and fileName are filled only when an action was found, so a kNone route always carries
  // empty strings.
  if (route.action != EDropAction::kNone) {
    route.path = path;
    route.fileName = paths::FileNameOf(path);
  }
  return route;
}
