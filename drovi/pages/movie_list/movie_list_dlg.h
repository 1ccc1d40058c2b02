#pragma once
// The movie list page, the main window's "영화편집하기" tab: the clips with the
// transition after each as thumbnail cells in a scrolling column, and the
// commands of the editing side (add, remove and reorder movies, transitions,
// new / open / save project, join the list, cut or resize a clip, movie
// information). Only movies the suite made can be clips; any other movie goes
// to the movie-recording page to be recorded anew.
//
// The list itself is a CMovieListModel; its files (project and recovery
// file) go through an IMovieListFiles. While a join or a conversion runs
// (BeginJob ... EndJob) every command but help is refused and every button
// but help is disabled.
#include <QFont>
#include <QRect>
#include <QWidget>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "drovi/editing/convert_plan.h"
#include "drovi/editing/movie_list_model.h"
#include "drovi/editing/movie_list_files.h"

class CBalloonTip;
class CFadePreviewWnd;
class IDroviWindow;
class CMovieListJobs;
class CSkinStateButton;
class CSourceClip;
class CTransitionPreviewPictures;
class QCheckBox;
class QScrollBar;

class CMovieListDlg : public QWidget {
 public:
  // Control ids of the page.
  enum : int {
    kIdAddMovie = 1069,
    kIdRemove = 1070,
    kIdUp = 1071,
    kIdDown = 1072,
    kIdTop = 1073,
    kIdBottom = 1074,
    kIdConvert = 1075,
    kIdJoin = 1076,
    kIdRecordMode = 1109,
    kIdEditMode = 1110,
    kIdWhiteboardMode = 1111,
    kIdFileInfo = 1112,
    kIdNewProject = 1113,
    kIdOpenProject = 1114,
    kIdSaveProject = 1115,
    kIdMoreTransitions = 1116,
    kIdHelp = 1117,
    kIdSoundSync = 1135,
    kIdScrollBar = 1068,
    kIdEffectAnimation = 1028,
  };
  static constexpr int kWidth = 410;
  static constexpr int kHeight = 520;
  static constexpr QPoint kListAt{13, 97};
  // The information line: white from (7, 487) to (402, 507), right and
  // bottom edges left out.
  static constexpr QRect kInformationRect{7, 487, 395, 20};
  static constexpr int kButtonCount = 18;
  // The three transition previews (modes 0, 1 and 2, ids 500 to 502).
  static constexpr std::array<QRect, 3> kPreviewPlaces{QRect(220, 100, 146, 96), QRect(220, 196, 146, 96),
                                                       QRect(220, 292, 146, 96)};

  // A choice of the transition dialog: the list index (id - 3) and its text.
  struct TransitionChoice {
    int index;
    std::string text;
  };

  explicit CMovieListDlg(QWidget* parent = nullptr);
  ~CMovieListDlg() override;

  void SetMainWindow(IDroviWindow* main) { m_main = main; }
  // Replaces the project and recovery files (CNoMovieListFiles at first).
  void SetListFiles(std::unique_ptr<IMovieListFiles> files);

  const CMovieListModel& List() const { return m_list; }

  // ---- What the main window calls ----------------------------------------
  // True from BeginJob until EndJob: the whole time a job's thread runs.
  bool IsJobRunning() const { return m_jobRunning; }
  // True when the list has changes not saved in its project file.
  bool IsModified() const { return m_list.IsModified(); }
  // Saves the project, asking for a name when it has none; true when there
  // was nothing to save or the file was written, false when the user
  // cancelled or the file could not be written (the list stays modified).
  bool SaveProject();
  // Adds a movie the suite made as the new current clip; true when added.
  // Any other movie goes, after the load notice, to the movie-recording page.
  // Refused while a job runs.
  bool AddMovieFile(const std::string& path, const std::string& title);
  // Offers to save the list, then replaces it with the project read from path.
  void OpenProjectFile(const std::string& path, const std::string& fileName);

  // ---- What the jobs call, on the UI thread ------------------------------
  // Locks the page for a job; EndJob, once the job's thread has ended,
  // unlocks it.
  void BeginJob();
  void EndJob();

  // The join and the conversion: the running job and its progress window.
  CMovieListJobs& Jobs() const { return *m_jobs; }

  // Offers the recovery file of a run that ended abnormally; runs once, half
  // a second after the page is made.
  void CheckRecoveryFile();
  // The page's add for the movies of a file being read, each shown in the
  // information line as it loads.
  IMovieListFiles::MovieAdder LoadingAdder();

  int EffectAnimation() const { return m_effectAnimation; }
  const std::string& InformationText() const { return m_information; }
  CBalloonTip* BalloonTip() const { return m_balloon; }
  QScrollBar* ScrollBar() const { return m_scrollBar; }
  CSkinStateButton* Button(int id) const;
  // The transition preview of mode 0, 1 or 2 (ids 500 to 502).
  CFadePreviewWnd* Preview(int mode) const;

  // The font of the information line.
  static QFont InformationFont();

 protected:
  // Hooks of the editing side; each runs only while no job runs. The join
  // (1076) and the conversion (1075) start their job with BeginJob.
  virtual void StartJoin();
  virtual void StartConvert();
  // The cut / resize dialog for the current clip (1075): the conversion's
  // options, or nothing when cancelled.
  virtual std::optional<ConvertOptions> RunCutResizeDialog(const CSourceClip& clip);
  // The transition dialog (1116): the choice, or nothing when cancelled.
  virtual std::optional<TransitionChoice> RunTransitionDialog();
  // The movie file information (1112) and the sound synchronisation values
  // (1135).
  virtual void ShowMovieFileInfo();
  virtual void ShowAudioSync();
  // The three transition previews in their places, animated or still; the
  // page makes and starts them when it opens (its own StartPreviews, as
  // constructors call) and starts them again, from the beginning, whenever
  // the option is switched on.
  virtual void StartPreviews();
  virtual void StopPreviews();

  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void customEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  void OnCommand(int id);
  void OnAddMovie();
  void OnNewProject();
  void OnOpenProject();
  void OnMoreTransitions();
  void OnTransitionClicked(std::intptr_t mode);
  void OnHoverHelp(int id);
  // Empties the information line, hides the balloon and sets every hovered
  // or pressed button but exceptId back to normal.
  void ClearHoverHelp(int exceptId);
  void SetEffectAnimation(int on);
  // The preview pictures, scaled once for the previews and the dialog.
  const CTransitionPreviewPictures& PreviewPictures();
  void OpenHelpFile();
  void OnScrollAction(int action);
  void ScrollByWheel(int angleDelta);
  // The clip added, or null (the failure already handled).
  CSourceClip* AddMovie(const std::string& path, const std::string& title);
  void MoveToRecording(const std::string& path);
  // The question before the list is replaced; false when the user cancelled
  // or the save failed.
  bool ConfirmDiscard();
  bool WriteProject(const std::string& path);
  // After a change of the list: scroll bar, buttons, repaint.
  void Refresh();
  void UpdateScrollBar();
  void UpdateButtons();
  // The list cell under a page point: 0 to 2, or -1.
  int CellAt(QPoint pos) const;

  IDroviWindow* m_main = nullptr;
  CMovieListModel m_list;
  std::unique_ptr<IMovieListFiles> m_files;
  std::atomic<bool> m_jobRunning{false};
  int m_effectAnimation = 1;
  std::string m_information;
  int m_helpId = 0;
  CBalloonTip* m_balloon = nullptr;
  QScrollBar* m_scrollBar = nullptr;
  QCheckBox* m_effectCheck = nullptr;
  std::unique_ptr<CTransitionPreviewPictures> m_previewPictures;
  std::array<CFadePreviewWnd*, 3> m_previews{};
  std::array<CSkinStateButton*, kButtonCount> m_buttons{};
  // Last: a running job is cancelled and joined before the clips go.
  std::unique_ptr<CMovieListJobs> m_jobs;
};
