#pragma once
// What the movie list keeps on disk: the project file (*.ORV) the user saves
// and opens, and the recovery file rewritten after every change of the list,
// which the next start offers to reload when the program did not end
// normally. The movie list page calls these; CNoMovieListFiles stands in
// until the file format is built, keeping nothing.
#include <functional>
#include <string>

class CMovieListModel;
class CSourceClip;

class IMovieListFiles {
 public:
  // Adds one movie of a project to the list as the user's add does (the
  // clip then current), or gives null when the movie cannot be a clip.
  using MovieAdder = std::function<CSourceClip*(const std::string& path, const std::string& title)>;

  virtual ~IMovieListFiles() = default;

  // The whole list into the recovery file.
  virtual void WriteRecoveryFile(const CMovieListModel& list) = 0;
  // The list as a project file at path; false when it could not be written.
  virtual bool WriteProjectFile(const CMovieListModel& list, const std::string& path) = 0;
  // Reads a project file into the emptied list, each movie through
  // addMovie; false when the file could not be read.
  virtual bool ReadProjectFile(const std::string& path, CMovieListModel& list, const MovieAdder& addMovie) = 0;
  // Shortly after the page opens: offers the recovery file of a run that
  // ended abnormally and reads it back into the list.
  virtual void CheckRecoveryFile(CMovieListModel& list, const MovieAdder& addMovie) = 0;
  // The reason the last project write failed, in Korean (empty when none
  // is known).
  virtual std::string LastError() const { return {}; }
};

// Keeps nothing: no recovery file, and project files can be neither written
// nor read.
class CNoMovieListFiles final : public IMovieListFiles {
 public:
  void WriteRecoveryFile(const CMovieListModel&) override {}
  bool WriteProjectFile(const CMovieListModel&, const std::string&) override { return false; }
  bool ReadProjectFile(const std::string&, CMovieListModel&, const MovieAdder&) override { return false; }
  void CheckRecoveryFile(CMovieListModel&, const MovieAdder&) override {}
};
