#pragma once
// CMovieListModel: the movie list without its page. It owns the clips in list
// order and keeps which clip is shown in the top cell, which one is current
// (drawn with the red frame), the output size that grows to the largest clip
// added, the project name and the modified flag. Every change of the list
// sets the flag and writes the recovery file once, through the list files.
//
// Indexes run from 0; -1 stands for "none" (an empty list shows nothing and
// has no current clip). The model lives on the UI thread; a job reads clips
// only while the page refuses every change.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CSourceClip;
class IMovieListFiles;

inline constexpr const char* kUnnamedProject = "noname";

class CMovieListModel {
 public:
  // Cells the list shows at once; from this many clips on, a new clip shows
  // its predecessor in the top cell.
  static constexpr int kShownCells = 4;

  CMovieListModel();
  ~CMovieListModel();
  CMovieListModel(const CMovieListModel&) = delete;
  CMovieListModel& operator=(const CMovieListModel&) = delete;

  // Where the recovery file is written (not owned; null writes nothing).
  void SetFiles(IMovieListFiles* files) { m_files = files; }

  int Count() const { return static_cast<int>(m_clips.size()); }
  CSourceClip& Clip(int index) const { return *m_clips.at(static_cast<size_t>(index)); }
  int FirstShown() const { return m_firstShown; }
  int Current() const { return m_current; }
  CSourceClip* CurrentClip() const { return m_current < 0 ? nullptr : &Clip(m_current); }
  // The scroll bar runs from 0 to the count.
  int ScrollMaximum() const { return Count(); }
  int OutputWidth() const { return m_outputWidth; }
  int OutputHeight() const { return m_outputHeight; }

  const std::string& ProjectName() const { return m_projectName; }
  void SetProjectName(const std::string& name) { m_projectName = name; }
  bool IsModified() const { return m_modified; }
  void SetModified(bool modified) { m_modified = modified; }

  // ---- Changes of the list: each writes the recovery file once ----------
  // Appends an opened clip and makes it current; the output size grows to
  // it. Below kShownCells clips the first clip is shown on top, from then on
  // the new clip's predecessor. Returns the clip.
  CSourceClip* Append(std::unique_ptr<CSourceClip> clip);
  // Deletes the current clip; the first clip becomes shown and current.
  bool RemoveCurrent();
  // Move the current clip one place up or down, or to the top or bottom; it
  // stays current and the first clip is shown on top. False, with nothing
  // changed, without a current clip or when it is already there.
  bool MoveCurrentUp();
  bool MoveCurrentDown();
  bool MoveCurrentToTop();
  bool MoveCurrentToBottom();
  // The current clip's transition; false without a current clip.
  bool SetCurrentTransition(uint32_t id, const std::string& name);
  // Sets the modified flag and writes the recovery file.
  void WriteRecoveryFile();

  // ---- What the list shows (no recovery write) ---------------------------
  // Makes a clip current; false for an index outside the list.
  bool Select(int index);
  // Selects the clip in a shown cell (0 the top one); false when the cell
  // lies past the last clip.
  bool SelectShownCell(int cell);
  // Moves the top cell by steps, held between 0 and count - 1; false when
  // nothing moved.
  bool ScrollBy(int steps);
  bool ScrollTo(int firstShown);

  // A new project: no clips, nothing shown or current, output size 0 x 0,
  // the name "noname" and the flag cleared.
  void Clear();

 private:
  bool MoveCurrentTo(int index);
  void MarkSelection();

  std::vector<std::unique_ptr<CSourceClip>> m_clips;
  int m_firstShown = -1;
  int m_current = -1;
  int m_outputWidth = 0;
  int m_outputHeight = 0;
  std::string m_projectName = kUnnamedProject;
  bool m_modified = false;
  IMovieListFiles* m_files = nullptr;
};
