#pragma once
// CEffectPanelDlg: the panel right of the stage that gives the selected
// object its entrances, exits, raster operations and volume. It lists the
// object's action entries with their times (1033), offers the start effects
// (1034, applied by TRANS1) and the end effects (1035, applied by TRANS2),
// deletes the chosen entry after a Yes (DELACT) and sets the volume from the
// current slot (VOL, 0 … 16). Two small windows animate the chosen effects
// on two sample pictures: the start window while an object is chosen, the
// end window while it is placed in the current slot.
//
// Every command does nothing while the view is busy, without an object,
// when the object is not placed where the command needs it (start effects:
// anywhere, from its first slot; end effects: in the current slot), or for
// list index 0; a command that changed the document marks it modified and
// redraws the stage. Effects that change pixels become picture blocks in
// the picture folder, rendered on a worker behind ApplyRenderedEffect; an object without a
// picture gets none of them. Moves ask dialog 150 for a target and a
// duration.
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>

#include "drovitong/panels/effect_render_job.h"

class CDroviTongView;
class CEffectPreviewWindow;
class CTimelineObject;
class CTongProject;
class QComboBox;
class QPushButton;
class QSlider;
class QTreeWidget;
struct MoveInfo;

class CEffectPanelDlg : public QWidget {
 public:
  static constexpr int kWindowWidth = 73;
  static constexpr int kWindowHeight = 48;

  explicit CEffectPanelDlg(CDroviTongView& view, QWidget* parent = nullptr);

  // Where rendered blocks are written.
  void SetPictureFolder(std::string folder) { m_pictureFolder = std::move(folder); }
  // The two windows' samples: the picture and the previous screen (any
  // picture file the suite reads). False, the windows left empty, when one
  // cannot be read.
  bool LoadSamples(const std::string& picturePath, const std::string& previousPath);
  // Asks dialog 150; tests and callers without a screen put their own.
  void SetMoveAsker(std::function<bool(MoveInfo&, int fps)> asker) { m_askMove = std::move(asker); }

  // The object the panel works on (the timeline's selection), null to let
  // it go: the list empties and both windows stop with effect 0.
  void SetObject(CTimelineObject* object);
  CTimelineObject* Object() const { return m_object; }
  // After the current position or the document changed: the action list,
  // the volume shown and whether the end window runs.
  void Refresh();

  // The commands of TRANS1, TRANS2, DELACT and VOL.
  void ApplyStartEffect();
  void ApplyEndEffect();
  void DeleteChosenAction();
  void SetVolume(int level);
  // Renders a start or an end effect of the object into a new block on a
  // worker under the progress window, then puts it in; false, the document
  // and the picture folder unchanged, when it was refused, failed (the
  // message shown) or stopped.
  bool ApplyRenderedEffect(EEffectSide side, int effect);

  QTreeWidget* ActionList() const { return m_actions; }
  QComboBox* StartList() const { return m_startList; }
  QComboBox* EndList() const { return m_endList; }
  QPushButton* StartButton() const { return m_startButton; }
  QPushButton* EndButton() const { return m_endButton; }
  QPushButton* DeleteButton() const { return m_deleteButton; }
  QSlider* VolumeSlider() const { return m_volume; }
  CEffectPreviewWindow* StartWindow() const { return m_startWindow; }
  CEffectPreviewWindow* EndWindow() const { return m_endWindow; }
  // The action row chosen in the list, −1 for none.
  int ChosenAction() const { return m_chosen; }

 private:
  CTongProject* Project() const;
  // The object when a command may run on it: idle, chosen, in a project.
  CTimelineObject* Workable() const;
  std::int32_t CurrentSlot() const;
  bool PlacedAt(std::int32_t slot) const;
  void ApplyStartMove(int effect);
  void ApplyEndMove();
  bool AskMove(MoveInfo& info);
  void Changed();
  void FillActions();
  void FollowWindows();
  void OnStartChoice(int index);
  void OnEndChoice(int index);

  CDroviTongView& m_view;
  CTimelineObject* m_object = nullptr;
  std::string m_pictureFolder;
  std::function<bool(MoveInfo&, int fps)> m_askMove;
  int m_chosen = -1;
  QTreeWidget* m_actions = nullptr;
  QComboBox* m_startList = nullptr;
  QComboBox* m_endList = nullptr;
  QPushButton* m_startButton = nullptr;
  QPushButton* m_endButton = nullptr;
  QPushButton* m_deleteButton = nullptr;
  QSlider* m_volume = nullptr;
  CEffectPreviewWindow* m_startWindow = nullptr;
  CEffectPreviewWindow* m_endWindow = nullptr;
};
