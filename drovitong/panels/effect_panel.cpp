/*
 * Builds the effect panel's widgets and wires each control to a command that edits the chosen
 * object's placements and action entries through widget-free helpers. Every command first goes
 * through Workable(). Anything that waits on a dialog or a render checks the object and slot again
 * afterwards, since the document can change meanwhile. A command that changed something calls
 * Changed(), which marks the document modified, redraws the stage and runs Refresh. Refresh
 * refills the list, sets the slider without firing it, and starts or stops the two preview
 * windows. SetObject keeps the panel's object equal to the project's selection.
 */
#include "drovitong/panels/effect_panel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "drovitong/dialogs/move_info_dlg.h"
#include "drovitong/document/tong_project.h"
#include "drovitong/drovitong_view.h"
#include "drovitong/panels/effect_actions.h"
#include "drovitong/panels/effect_end_block.h"
#include "drovitong/panels/effect_math.h"
#include "drovitong/panels/effect_move.h"
#include "drovitong/panels/effect_render_job.h"
#include "drovitong/panels/effect_start_block.h"
#include "drovitong/panels/effect_tables.h"
#include "drovitong/stage/effect_preview_window.h"
#include "drovitong/timeline/block_object.h"
#include "drovitong/timeline/frame_form.h"
#include "drovitong/timeline/object_message.h"
#include "media/dib_image.h"
#include "platform/message_box.h"

namespace {

// End-effect list index of the move exit; ApplyEndMove uses it for both the appended entry's code
// and its text.
constexpr int kMoveEndEffect = 5;

QString Utf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QPushButton* MakeButton(const char* caption, int id, QWidget* parent) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  // The control's numeric id is kept as its object name.
  button->setObjectName(QString::number(id));
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

CEffectPreviewWindow* MakeWindow(QWidget* parent) {
  auto* window = new CEffectPreviewWindow(parent);
  window->setFixedSize(CEffectPanelDlg::kWindowWidth, CEffectPanelDlg::kWindowHeight);
  return window;
}

// A picture file in the frame form; empty when it cannot be read.
std::vector<std::uint8_t> LoadFrameForm(const std::string& path, int& width, int& height) {
  CDibImage picture;
  // Only a picture that LoadFile reports as 1 and that has 24 bits per pixel is copied.
  if (picture.LoadFile(path) != 1 || picture.BitCount() != 24) return {};
  width = picture.Width();
  height = picture.Height();
  std::vector<std::uint8_t> pixels(FrameFormBytes(width, height));
  // An empty frame form is treated as unreadable, so callers need to test only for emptiness.
  if (pixels.empty()) return {};
  CopyDibRowsToFrameForm(picture.Bits(), static_cast<std::size_t>(picture.Stride()), width, height, pixels.data());
  return pixels;
}

// A block that was made but is not kept: closed and its file removed.
void DiscardBlock(std::unique_ptr<CBlockObject> block, const std::string& path) {
  // The block is released before the file it was opened from is removed.
  block.reset();
  std::remove(path.c_str());
}

}  // namespace

CEffectPanelDlg::CEffectPanelDlg(CDroviTongView& view, QWidget* parent)
    : QWidget(parent),
      m_view(view),
      m_askMove([this](MoveInfo& info, int fps) { return AskMoveInfo(info, fps, this); }) {
  setObjectName(QStringLiteral("145"));
  m_actions = new QTreeWidget(this);
  m_actions->setObjectName(QStringLiteral("1033"));
  m_actions->setColumnCount(2);
  m_actions->setHeaderLabels({QStringLiteral("시간"), QStringLiteral("효과/내용")});
  m_actions->setRootIsDecorated(false);
  m_actions->setSelectionMode(QAbstractItemView::SingleSelection);
  m_actions->header()->resizeSection(0, 80);
  m_startList = new QComboBox(this);
  m_startList->setObjectName(QStringLiteral("1034"));
  for (const StartEffect& effect : StartEffects()) m_startList->addItem(QString::fromUtf8(effect.listText));
  m_endList = new QComboBox(this);
  m_endList->setObjectName(QStringLiteral("1035"));
  for (const EndEffect& effect : EndEffects()) m_endList->addItem(QString::fromUtf8(effect.listText));
  m_startButton = MakeButton("적용", 1012, this);
  m_endButton = MakeButton("적용", 1013, this);
  m_deleteButton = MakeButton("액션 삭제", 1014, this);
  m_volume = new QSlider(Qt::Horizontal, this);
  m_volume->setObjectName(QStringLiteral("1015"));
  m_volume->setRange(0, kFullVolume);
  m_volume->setPageStep(4);
  m_volume->setValue(kFullVolume);
  m_startWindow = MakeWindow(this);
  m_endWindow = MakeWindow(this);

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(2, 2, 2, 2);
  grid->setSpacing(3);
  grid->addWidget(m_actions, 0, 0, 1, 4);
  grid->addWidget(new QLabel(QStringLiteral("시작"), this), 1, 0);
  grid->addWidget(m_startList, 1, 1);
  grid->addWidget(m_startButton, 1, 2);
  grid->addWidget(m_startWindow, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("끝"), this), 2, 0);
  grid->addWidget(m_endList, 2, 1);
  grid->addWidget(m_endButton, 2, 2);
  grid->addWidget(m_endWindow, 2, 3);
  grid->addWidget(new QLabel(QStringLiteral("볼륨"), this), 3, 0);
  grid->addWidget(m_volume, 3, 1);
  grid->addWidget(m_deleteButton, 3, 2, 1, 2);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(0, 1);

  connect(m_actions, &QTreeWidget::itemSelectionChanged, this, [this] {
    const QList<QTreeWidgetItem*> chosen = m_actions->selectedItems();
    // m_chosen mirrors the selected row's index, or −1 with nothing selected. FillActions selects
    // rows under a signal blocker, so this does not run then.
    m_chosen = chosen.isEmpty() ? -1 : m_actions->indexOfTopLevelItem(chosen.front());
  });
  connect(m_startList, &QComboBox::currentIndexChanged, this, &CEffectPanelDlg::OnStartChoice);
  connect(m_endList, &QComboBox::currentIndexChanged, this, &CEffectPanelDlg::OnEndChoice);
  connect(m_startButton, &QPushButton::clicked, this, &CEffectPanelDlg::ApplyStartEffect);
  connect(m_endButton, &QPushButton::clicked, this, &CEffectPanelDlg::ApplyEndEffect);
  connect(m_deleteButton, &QPushButton::clicked, this, &CEffectPanelDlg::DeleteChosenAction);
  connect(m_volume, &QSlider::valueChanged, this, &CEffectPanelDlg::SetVolume);
  // Null means every object was released. In that case, or when the panel's own object goes, the
  // panel lets go so m_object never outlives the object.
  m_view.AddReleaseListener([this](const CTimelineObject* object) {
    if (object == nullptr || object == m_object) SetObject(nullptr);
  });
}

bool CEffectPanelDlg::LoadSamples(const std::string& picturePath, const std::string& previousPath) {
  int width = 0, height = 0, previousWidth = 0, previousHeight = 0;
  const std::vector<std::uint8_t> picture = LoadFrameForm(picturePath, width, height);
  const std::vector<std::uint8_t> previous = LoadFrameForm(previousPath, previousWidth, previousHeight);
  // Both pictures must load and match in size; otherwise neither window is given samples.
  if (picture.empty() || previous.empty() || width != previousWidth || height != previousHeight) return false;
  // The end window is tried only after the start window accepts the samples.
  return m_startWindow->SetSamples(picture, previous, width, height) &&
         m_endWindow->SetSamples(picture, previous, width, height);
}

CTongProject* CEffectPanelDlg::Project() const { return m_view.Project(); }

CTimelineObject* CEffectPanelDlg::Workable() const {
  // Returns null while the view is busy or has no project, even with an object chosen.
  if (m_view.IsBusy() || Project() == nullptr) return nullptr;
  return m_object;
}

std::int32_t CEffectPanelDlg::CurrentSlot() const { return m_view.CurrentSlot(); }

bool CEffectPanelDlg::PlacedAt(std::int32_t number) const {
  CTongProject* project = Project();
  const CTimeSlot* slot = project != nullptr && m_object != nullptr ? project->Slots().Slot(number) : nullptr;
  return slot != nullptr && slot->FindPlacement(m_object) != nullptr;
}

void CEffectPanelDlg::SetObject(CTimelineObject* object) {
  // The chosen row survives only when the same object is set again.
  if (object != m_object) m_chosen = -1;
  m_object = object;
  // The panel's object is the document's one selection: the timeline and
  // the stage show it too.
  if (CTongProject* project = Project(); project != nullptr && project->Selected() != object) {
    project->Select(object);
    m_view.RedrawStage();
  }
  Refresh();
}

void CEffectPanelDlg::Refresh() {
  FillActions();
  // The blocker keeps showing the document's level from calling SetVolume and writing it back.
  const QSignalBlocker blocker(m_volume);
  int level = kFullVolume;
  if (CTongProject* project = m_object != nullptr ? Project() : nullptr) {
    std::int32_t slot = CurrentSlot();
    // When the object is not in the current slot, the volume shown comes from its first slot. It
    // stays at full when neither slot has a placement.
    if (!PlacedAt(slot)) slot = project->Slots().FirstSlotOf(m_object);
    if (const CTimeSlot* at = project->Slots().Slot(slot))
      if (const CActionNode* node = at->FindPlacement(m_object)) level = node->volume;
  }
  m_volume->setValue(level);
  FollowWindows();
}

void CEffectPanelDlg::FillActions() {
  std::vector<std::pair<QString, QString>> rows;
  if (const CTongProject* project = m_object != nullptr ? Project() : nullptr)
    for (const ActionEntry& entry : m_object->Actions())
      rows.emplace_back(Utf8(FormatActionTime(entry.slotNumber, project->Fps())), Utf8(entry.text));
  // The list is rebuilt only when the row count or some row's text differs, so a Refresh that
  // changes nothing leaves the list and its selection untouched.
  bool same = m_actions->topLevelItemCount() == static_cast<int>(rows.size());
  for (int i = 0; same && i < static_cast<int>(rows.size()); ++i) {
    const QTreeWidgetItem* item = m_actions->topLevelItem(i);
    same = item->text(0) == rows[static_cast<std::size_t>(i)].first &&
           item->text(1) == rows[static_cast<std::size_t>(i)].second;
  }
  if (same) return;
  const int chosen = m_chosen;
  {
    const QSignalBlocker blocker(m_actions);
    m_actions->clear();
    for (const auto& [time, text] : rows) m_actions->addTopLevelItem(new QTreeWidgetItem({time, text}));
  }
  // A chosen index past the new end is dropped. Otherwise the same index is selected again, which
  // may now be a different entry.
  m_chosen = chosen < static_cast<int>(rows.size()) ? chosen : -1;
  if (m_chosen >= 0) {
    const QSignalBlocker blocker(m_actions);
    m_actions->topLevelItem(m_chosen)->setSelected(true);
  }
}

void CEffectPanelDlg::FollowWindows() {
  // A window runs only with an effect to show: "효과없음" shows the still
  // sample and costs nothing while the editor is idle.
  const auto follow = [](CEffectPreviewWindow& window, bool runs, int effect) {
    // An idle window that still holds a nonzero effect is stopped too, so a panel with nothing to
    // show has both windows at effect 0.
    if (!runs || effect == 0) {
      if (window.IsRunning() || window.Effect() != 0) window.Stop();
      return;
    }
    // A window already running this effect is left alone, so each Refresh does not restart its
    // animation.
    if (window.IsRunning() && window.Effect() == effect) return;
    window.SetEffect(effect);
    window.Start();
  };
  const int end = m_endList->currentIndex();
  // For the start window the list index is the effect, with −1 from an empty list counting as 0.
  // The end window maps its index through EndEffectCode, and index 0 means none.
  follow(*m_startWindow, m_object != nullptr, std::max(0, m_startList->currentIndex()));
  follow(*m_endWindow, m_object != nullptr && PlacedAt(CurrentSlot()), end > 0 ? EndEffectCode(end) : 0);
}

void CEffectPanelDlg::OnStartChoice(int) { FollowWindows(); }

void CEffectPanelDlg::OnEndChoice(int) { FollowWindows(); }

void CEffectPanelDlg::Changed() {
  // The document may be null; the stage and the panel are redrawn either way.
  if (CDroviTongDoc* document = m_view.Document()) document->SetModified(true);
  m_view.RedrawStage();
  Refresh();
}

void CEffectPanelDlg::ApplyStartEffect() {
  CTimelineObject* object = Workable();
  const int index = m_startList->currentIndex();
  const StartEffect* effect = FindStartEffect(index);
  if (object == nullptr || index <= 0 || effect == nullptr) return;
  // A first slot of 0 or below means the object has no placement, so no start effect applies.
  if (Project()->Slots().FirstSlotOf(object) <= 0) return;
  if (effect->kind == EEffectKind::kRendered) {
    // Only the rendered path reports back here; the move path calls Changed itself.
    if (ApplyRenderedEffect(EEffectSide::kStart, index)) Changed();
  } else if (effect->kind == EEffectKind::kMove) {
    ApplyStartMove(index);
  }
}

void CEffectPanelDlg::ApplyEndEffect() {
  CTimelineObject* object = Workable();
  const int index = m_endList->currentIndex();
  const EndEffect* effect = FindEndEffect(index);
  const std::int32_t c = CurrentSlot();
  // End effects act at the current slot c, so the object must be placed there.
  if (object == nullptr || index <= 0 || effect == nullptr || !PlacedAt(c)) return;
  switch (effect->kind) {
    case EEffectKind::kRendered:
      if (ApplyRenderedEffect(EEffectSide::kEnd, index)) Changed();
      break;
    case EEffectKind::kMove:
      ApplyEndMove();
      break;
    case EEffectKind::kField:
      if (ApplyFieldEndEffect(Project()->Slots(), *object, index, c)) Changed();
      break;
    case EEffectKind::kNone:
      break;
  }
}

bool CEffectPanelDlg::AskMove(MoveInfo& info) {
  const int fps = Project()->Fps();
  // The dialog opens with one second's worth of frames as the duration.
  info.duration = fps;
  if (!m_askMove || !m_askMove(info, fps)) return false;
  // An answer given in seconds is turned into frames at the project's fps.
  if (info.seconds) info.duration = MoveFramesFromSeconds(info.duration, fps);
  // The answer may come after the document changed under the dialog.
  return Workable() != nullptr;
}

void CEffectPanelDlg::ApplyStartMove(int effect) {
  CTongProject& project = *Project();
  CTimelineObject& object = *m_object;
  const std::int32_t s = project.Slots().FirstSlotOf(&object);
  // ApplyStartEffect has already required a first slot, so the slot and the placement found there
  // are used without a null test.
  const CActionNode* node = project.Slots().Slot(s)->FindPlacement(&object);
  const BitmapInfoHeader& header = object.PictureHeader();
  const auto start = MoveInStartPoint(effect, node->x, node->y, header.width, header.height,
                                      project.Settings().width, project.Settings().height);
  // Effects outside 4–11 give no start, and nothing changes.
  if (!start) return;
  // The dialog asks where the object arrives: it is filled with the place
  // the object stands at, the way in starting off the stage on its side.
  MoveInfo info{node->x, node->y, 0, false};
  // `object` is a reference to the object chosen before the dialog; if the panel moved to another
  // object meanwhile, nothing is applied.
  if (!AskMove(info) || m_object != &object) return;
  if (!ApplyMovePlan(project.Slots(), object, s, *start, {info.x, info.y}, info.duration)) return;
  // Only the object's first action entry takes the effect's text.
  object.Actions().front().text = FindStartEffect(effect)->actionText;
  Changed();
}

void CEffectPanelDlg::ApplyEndMove() {
  CTongProject& project = *Project();
  CTimelineObject& object = *m_object;
  const std::int32_t c = CurrentSlot();
  // ApplyEndEffect checked that the object is placed at c, so the placement is used directly.
  const CActionNode* node = project.Slots().Slot(c)->FindPlacement(&object);
  const MovePoint start{node->x, node->y};
  MoveInfo info{start.x, start.y, 0, false};
  // c was read before the dialog, and the object must still be placed there after it.
  if (!AskMove(info) || m_object != &object || !PlacedAt(c)) return;
  // The plan is tried first, so a refused duration leaves the entries at c untouched. Once this
  // passes, ApplyMovePlan has a plan and a placement at c.
  if (!PlanMove(start.x, start.y, info.x, info.y, info.duration)) return;
  // Earlier entries at c give way to the single move entry that is appended below.
  RemoveEntriesAt(object, c);
  ApplyMovePlan(project.Slots(), object, c, start, {info.x, info.y}, info.duration);
  object.Actions().push_back(
      ActionEntry{EndEffectCode(kMoveEndEffect), c, FindEndEffect(kMoveEndEffect)->actionText});
  Changed();
}

void CEffectPanelDlg::DeleteChosenAction() {
  CTimelineObject* object = Workable();
  if (object == nullptr || m_chosen < 0 || m_chosen >= static_cast<int>(object->Actions().size())) return;
  if (ShowMessageBox(kDeleteActionQuestion, kMessageTitle, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  // The question is modal, so the object and the chosen row are checked again after the answer.
  if (Workable() != object || m_chosen < 0) return;
  if (!DeleteAction(Project()->Slots(), *object, static_cast<std::size_t>(m_chosen))) return;
  // The list's indices shift after a deletion, so no row stays chosen.
  m_chosen = -1;
  m_actions->clearSelection();
  Changed();
}

void CEffectPanelDlg::SetVolume(int level) {
  CTimelineObject* object = Workable();
  if (object != nullptr && ApplyVolume(Project()->Slots(), *object, level, CurrentSlot())) {
    Changed();
  } else {
    // A refused level also lands here, putting the slider back to the stored value.
    Refresh();  // the slider goes back to what the document holds
  }
}

bool CEffectPanelDlg::ApplyRenderedEffect(EEffectSide side, int effect) {
  CTimelineObject* object = Workable();
  if (object == nullptr) return false;
  const bool start = side == EEffectSide::kStart;
  const std::int32_t c = CurrentSlot();
  // The pictures start empty and are moved in once taken.
  EffectRenderRequest request{side, effect, Project()->Fps(), {}, m_pictureFolder};
  // A start effect copies the pictures of the object's first placement; an end effect copies them
  // at the current slot c.
  auto pictures = start ? TakeStartEffectPictures(*Project(), *object) : TakeEndEffectPictures(*Project(), *object, c);
  const int frames = start ? StartEffectFrameCount(effect, request.fps) : EndEffectFrameCount(effect, request.fps);
  // An object without a picture, or an effect with no frames, is refused before any progress
  // window shows.
  if (!pictures || frames == 0) return false;
  request.pictures = std::move(*pictures);
  // This waits until the progress window closes, and yields a path only for a finished block.
  const std::optional<std::string> path = RenderEffectBlock(std::move(request), this);
  if (!path) return false;
  // The document may have changed while the window was up: the block goes
  // in only for the same object, still workable, at the same slot.
  auto block = std::make_unique<CBlockObject>();
  // The checks short-circuit, so the block is opened only when the same object is still workable
  // at the same slot. Any refusal removes the new file.
  if (Workable() != object || CurrentSlot() != c || !block->Open(*path)) {
    DiscardBlock(std::move(block), *path);
    return false;
  }
  CTongProject& project = *Project();
  CTimelineObject* put = start ? PutStartEffectBlock(project, *object, effect, std::move(block))
                               : PutEndEffectBlock(project, *object, effect, c, std::move(block));
  // A refused put leaves the rendered file unused, so it is removed. The block itself was already
  // handed to the call.
  if (put == nullptr) std::remove(path->c_str());
  return put != nullptr;
}
