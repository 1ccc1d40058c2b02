#pragma once
// A stand-in for the movie list's files: counts the recovery writes with the
// list's state at each, records the project writes (answering with a set
// result), and "reads" a project or recovery file by adding scripted movies
// through the page's adder.
#include <string>
#include <utility>
#include <vector>

#include "drovi/editing/movie_list_files.h"
#include "drovi/editing/movie_list_model.h"

class CMovieListFilesStandIn final : public IMovieListFiles {
 public:
  struct Movie {
    std::string path;
    std::string title;
  };
  struct ProjectWrite {
    std::string path;
    std::string name;  // the list's project name while it was written
    bool modified;     // the list's flag while it was written
    int count;
  };

  void WriteRecoveryFile(const CMovieListModel& list) override {
    ++recoveryWrites;
    recoveryWritesModified = recoveryWritesModified && list.IsModified();
  }
  bool WriteProjectFile(const CMovieListModel& list, const std::string& path) override {
    projectWrites.push_back({path, list.ProjectName(), list.IsModified(), list.Count()});
    return writeSucceeds;
  }
  bool ReadProjectFile(const std::string& path, CMovieListModel& list, const MovieAdder& addMovie) override {
    projectReads.push_back(path);
    countBeforeRead = list.Count();
    list.Clear();  // as the real files do once the whole file is read
    for (const Movie& movie : projectMovies) addMovie(movie.path, movie.title);
    return true;
  }
  void CheckRecoveryFile(CMovieListModel&, const MovieAdder& addMovie) override {
    ++recoveryChecks;
    for (const Movie& movie : recoveredMovies) addMovie(movie.path, movie.title);
  }

  int recoveryWrites = 0;
  bool recoveryWritesModified = true;  // every recovery write saw the flag set
  bool writeSucceeds = true;
  std::vector<ProjectWrite> projectWrites;
  std::vector<std::string> projectReads;
  int countBeforeRead = -1;
  std::vector<Movie> projectMovies;
  int recoveryChecks = 0;
  std::vector<Movie> recoveredMovies;
};
