#pragma once
// Which page takes a file dropped on the main window. Only the first dropped
// file counts; its extension is the text after the last "." of its name,
// upper-cased. Each mode refuses every drop while its page is busy.
#include <string>
#include <vector>

enum class EDropAction {
  kNone,
  kAddMovie,          // movie list: CMovieListDlg::AddMovieFile
  kOpenProject,       // movie list: CMovieListDlg::OpenProjectFile
  kRecordLoadMovie,   // movie-recording page: CMovieRecordDlg::LoadMovie
  kRecordSetMusic,    // movie-recording page: CMovieRecordDlg::SetMusicFile
  kLectureLoadMovie,  // lecture recorder: CLectureRecorderDlg::LoadMovie
  kLectureSetMusic,   // lecture recorder: CLectureRecorderDlg::SetMusicFile
  kInsertPicture,     // whiteboard: CWhiteboardDlg::InsertPicture
  kImportHwp,         // whiteboard imports; the first added page is then shown
  kImportPowerPoint,
  kImportWord,
  kImportExcel,
  kLoadBoard,
};

struct DropRoute {
  EDropAction action = EDropAction::kNone;
  std::string path;      // the dropped file
  std::string fileName;  // the text after its last '/'
};

// mode: 0 editing, 1 recording a movie, 2 whiteboard.
DropRoute RouteDroppedFiles(int mode, const std::vector<std::string>& files, bool busy);
