/*
 * Lays out the stage widget and four empty panel places, composes the current slot of the
 * document's project onto the stage, and routes menu and toolbar commands either to plugged-in
 * handlers or to the view's own editing actions. The busy state (previewing or exporting) is
 * shared by all of these paths: while it is set, RedrawStage, MoveSelected and AddMediaFile do
 * nothing, and the stage shows only frames pushed to ShowPublishedFrame. Each successful edit of
 * the view's own ends in Edited, which marks the document modified and recomposes the stage.
 * Nothing is composed until a document is set and DocumentSetUp has run, and ReleasingProject must
 * run before the project is replaced so listeners drop their object pointers.
 */
#include "drovitong/drovitong_view.h"

#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <iterator>

#include "drovitong/compose/stage_composition.h"
#include "drovitong/document/tong_project.h"
#include "drovitong/stage/stage_widget.h"
#include "drovitong/timeline/audio_object.h"
#include "drovitong/timeline/block_object.h"
#include "drovitong/timeline/colorref.h"
#include "drovitong/timeline/frame_form.h"
#include "drovitong/view/media_add.h"
#include "drovitong/view/view_preview.h"
#include "platform/message_box.h"
#include "platform/work_folders.h"

namespace {

constexpr int kPanelGap = 50;     // between the stage and the panels right of it
constexpr int kPanelTop = 5;
constexpr int kPanelShorter = 60;  // the right panels are this much shorter than the stage
constexpr int kToolPanelHeight = 50;
constexpr int kEdge = 5;

// Creates an empty named child owned by parent through Qt's parent-child tree; LayOut gives it its
// rect.
QWidget* MakePlace(QWidget* parent, const char* name) {
  auto* place = new QWidget(parent);
  place->setObjectName(QString::fromLatin1(name));
  return place;
}

}  // namespace

CDroviTongView::CDroviTongView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("stageView"));
  // paintEvent fills the whole rect itself, so Qt need not clear the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(320, 240);
  m_stage = new CStageWidget(this);
  m_stage->setObjectName(QStringLiteral("stage"));
  m_effectPlace = MakePlace(this, "effectPanelPlace");
  m_previewPlace = MakePlace(this, "previewPanelPlace");
  m_toolPlace = MakePlace(this, "toolPanelPlace");
  m_timelinePlace = MakePlace(this, "timelinePlace");
  // Drags on the stage reach MoveSelected, which ignores them while busy or without a selection.
  connect(m_stage, &CStageWidget::MoveRequested, this, &CDroviTongView::MoveSelected);
  // Preview frames go straight to the stage and each slot updates the time display. At the end,
  // going idle recomposes the current slot before the time display returns to the document's time.
  m_preview = std::make_unique<CViewPreview>(CViewPreview::Events{
      .frame = [this](std::span<const std::uint8_t> frame) { ShowPublishedFrame(frame); },
      .slot = [this](std::int32_t slot) { ShowPreviewSlotTime(slot); },
      .ended = [this] {
        SetBusy(EViewBusy::kIdle);
        ShowDocumentTime();
      },
  });
  // Places the children at the construction size; resizeEvent and DocumentSetUp lay them out again
  // later.
  LayOut();
}

CDroviTongView::~CDroviTongView() {
  // The worker reads the project's slots: it ends before anything goes.
  m_preview->Stop();
}

void CDroviTongView::SetDocument(CDroviTongDoc* document) { m_document = document; }

CTongProject* CDroviTongView::Project() const { return m_document != nullptr ? &m_document->Project() : nullptr; }

std::int32_t CDroviTongView::CurrentSlot() const {
  const CTongProject* project = Project();
  return project != nullptr ? project->CurrentSlot() : 0;
}

const StageGeometry& CDroviTongView::Geometry() const { return m_stage->Geometry(); }

// An empty std::function erases the entry, so OnCommand falls back to the view's own switch for
// that id. A second non-empty handler for the same id replaces the first.
void CDroviTongView::SetCommandHandler(int id, std::function<void()> handler) {
  if (handler)
    m_handlers[id] = std::move(handler);
  else
    m_handlers.erase(id);
}

// The stage gets the busy flag. On returning to idle, the current slot is recomposed so the last
// published frame gives way to the document's own picture.
void CDroviTongView::SetBusy(EViewBusy kind) {
  m_busy = kind;
  m_stage->SetBusy(IsBusy());
  if (!IsBusy()) RedrawStage();
}

void CDroviTongView::ShowPublishedFrame(std::span<const std::uint8_t> pixels) { m_stage->ShowFrame(pixels); }

// Builds a fresh frame-form buffer of the stage size on each call, clears it and composes the
// current slot into it; a missing slot leaves a cleared stage. The selection comes from the
// selected object's placement in that slot and its picture header size, so an object not placed in
// the current slot shows no selection.
void CDroviTongView::RedrawStage() {
  const CTongProject* project = Project();
  if (IsBusy() || project == nullptr || !m_setUp) return;
  const StageGeometry& geometry = Geometry();
  std::vector<std::uint8_t> stage(FrameFormBytes(geometry.width, geometry.height));
  CStageComposer composer;
  // A buffer the composer rejects leaves the stage and the selection as they were.
  if (!composer.SetStage(stage, geometry.width, geometry.height)) return;
  composer.Clear();
  const CTimeSlot* slot = project->Slots().Slot(project->CurrentSlot());
  if (slot != nullptr) composer.ComposeSlot(*slot);
  m_stage->ShowFrame(stage);
  const CTimelineObject* selected = project->Selected();
  const CActionNode* placement = slot != nullptr && selected != nullptr ? slot->FindPlacement(selected) : nullptr;
  if (placement != nullptr) {
    const BitmapInfoHeader& header = selected->PictureHeader();
    m_stage->SelectPlacement(placement->x, placement->y, header.width, header.height);
  } else {
    m_stage->ClearSelection();
  }
}

void CDroviTongView::AddReleaseListener(std::function<void(const CTimelineObject*)> listener) {
  m_releaseListeners.push_back(std::move(listener));
}

void CDroviTongView::AddMediaFile(const std::string& path, const std::string& extension) {
  CTongProject* project = Project();
  // Refused before setup, without a project, or while busy. A null result from AddMediaToProject
  // adds nothing, and the document stays unmodified.
  if (project == nullptr || !m_setUp || IsBusy()) return;
  if (AddMediaToProject(*project, m_document->ObjectMaker(), path, extension) == nullptr) return;
  Edited();
}

void CDroviTongView::DocumentSetUp() {
  m_setUp = true;
  // The stage size is set before LayOut so the panel rects read the new stage geometry.
  if (const CTongProject* project = Project()) m_stage->SetStageSize(project->Settings().width, project->Settings().height);
  LayOut();
  RedrawStage();
}

// The preview reads the project's slots, so it is stopped before listeners hear null.
void CDroviTongView::ReleasingProject() {
  m_preview->Stop();
  // Only a preview's busy state is cleared here, and directly rather than through SetBusy, so the
  // outgoing project is not recomposed; an export's kExporting is left to its owner.
  if (m_busy == EViewBusy::kPreviewing) m_busy = EViewBusy::kIdle;
  m_stage->SetBusy(IsBusy());
  TellReleased(nullptr);
  m_stage->ClearSelection();
}

void CDroviTongView::TellReleased(const CTimelineObject* object) {
  for (const auto& listener : m_releaseListeners) listener(object);
}

TongCommandState CDroviTongView::CommandState() const {
  TongCommandState state;
  state.setUp = m_setUp;
  state.previewing = m_busy == EViewBusy::kPreviewing;
  state.exporting = m_busy == EViewBusy::kExporting;
  const CTongProject* project = Project();
  const CTimelineObject* selected = project != nullptr ? project->Selected() : nullptr;
  // Selection flags are set only when the selected object is found in the project's object list.
  // Its position there decides predecessor and successor: the first of three objects has a
  // successor but no predecessor.
  if (selected == nullptr) return state;
  const auto& objects = project->Objects();
  const auto place = std::find_if(objects.begin(), objects.end(), [&](const auto& o) { return o.get() == selected; });
  if (place == objects.end()) return state;
  state.objectSelected = true;
  state.selectedHasPredecessor = place != objects.begin();
  state.selectedHasSuccessor = std::next(place) != objects.end();
  state.selectedIsMovie = selected->Kind() == kTimelineMovie;
  // True when the selected object's first slot is the slot shown on the stage.
  state.selectedStartIsCurrent = project->Slots().FirstSlotOf(selected) == project->CurrentSlot();
  state.selectedTransparent = selected->Transparent() != 0;
  return state;
}

void CDroviTongView::OnCommand(int id) {
  // Every id, plugged in or not, passes the same enable check, so a disabled command does nothing.
  if (!IsTongCommandEnabled(id, CommandState())) return;
  if (const auto handler = m_handlers.find(id); handler != m_handlers.end()) {
    // A copy: the handler may replace itself.
    const std::function<void()> run = handler->second;
    run();
    return;
  }
  // Ids without a handler fall to the view's own actions; unknown ids are ignored.
  switch (id) {
    case kCmdAddMovie:
    case kCmdAddPicture:
    case kCmdAddAudio: AddFromDialog(id); break;
    case kCmdLayerBack: ApplyToSelected(&CTongProject::MoveBackOne); break;
    case kCmdLayerForward: ApplyToSelected(&CTongProject::MoveForwardOne); break;
    case kCmdToBack: ApplyToSelected(&CTongProject::MoveToBack); break;
    case kCmdToFront: ApplyToSelected(&CTongProject::MoveToFront); break;
    case kCmdDeleteObject: DeleteSelected(); break;
    case kCmdStartHere: ApplyToSelected(&CTongProject::SetStartToCurrent); break;
    case kCmdExtendToEnd: ApplyToSelected(&CTongProject::ExtendToEnd); break;
    case kCmdTransparent: ApplyToSelected(&CTongProject::ToggleTransparent); break;
    case kCmdPreview: StartPreview(); break;
    case kCmdStopPreview: StopPreview(); break;
    default: break;  // a command another piece plugs in
  }
}

void CDroviTongView::AddFromDialog(int id) {
  // A cancelled dialog adds nothing; without work folders the dialog starts in the current folder.
  const std::optional<std::string> path = AskForMediaFile(id, m_folders);
  if (!path) return;
  const std::string extension = MediaExtensionOf(*path);
  // Sound files other than QVO are made into one by the maker's piece.
  if (id == kCmdAddAudio && extension != "QVO") return;
  AddMediaFile(*path, extension);
}

// Runs a project member on the selected object. Edited follows only when the member reports a
// change, so a refused operation leaves the document unmodified and the stage as drawn.
void CDroviTongView::ApplyToSelected(bool (CTongProject::*operation)(CTimelineObject*)) {
  CTongProject* project = Project();
  if (project == nullptr || project->Selected() == nullptr) return;
  if ((project->*operation)(project->Selected())) Edited();
}

void CDroviTongView::DeleteSelected() {
  CTongProject* project = Project();
  if (project == nullptr || project->Selected() == nullptr) return;
  // Any answer but Yes leaves the object in place.
  if (ShowMessageBox(kDeleteQuestion, kMessageTitle, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  CTimelineObject* object = project->Selected();
  // Listeners hear of the object and the selection is cleared before Delete, so nothing still
  // holds the pointer when the object goes.
  TellReleased(object);
  project->Select(nullptr);
  m_stage->ClearSelection();
  project->Delete(object);
  Edited();
}

void CDroviTongView::StartPreview() {
  CTongProject* project = Project();
  if (project == nullptr) return;
  // Busy is set before Start so edits are refused from the first frame on; a failed start goes
  // back to idle, which recomposes the stage.
  SetBusy(EViewBusy::kPreviewing);
  if (!m_preview->Start(*project)) SetBusy(EViewBusy::kIdle);
}

void CDroviTongView::StopPreview() {
  // Stopped, then idle, which recomposes the current slot; the time display then returns from the
  // preview's time to the document's.
  m_preview->Stop();
  SetBusy(EViewBusy::kIdle);
  ShowDocumentTime();
}

void CDroviTongView::ShowPreviewSlotTime(std::int32_t slot) const {
  // The preview's slot number becomes quarter seconds through SlotQuarters at the project's frame
  // rate.
  if (const CTongProject* project = Project()) ShowTime(SlotQuarters(slot, project->Fps()));
}

void CDroviTongView::ShowDocumentTime() const {
  if (const CTongProject* project = Project()) ShowTime(project->CurrentTime());
}

void CDroviTongView::MoveSelected(int x, int y) {
  CTongProject* project = Project();
  if (IsBusy() || project == nullptr || project->Selected() == nullptr) return;
  // The stage's coordinates go straight to MoveObject for the selected object.
  project->MoveObject(project->Selected(), x, y);
  Edited();
}

void CDroviTongView::Edited() {
  if (m_document != nullptr) m_document->SetModified(true);
  RedrawStage();
}

QRect CDroviTongView::EffectPanelRect() const {
  const StageGeometry& geometry = Geometry();
  // Right of the stage with a gap, and sizes are clamped at zero: a 640×480 stage in a 900-wide
  // view gives x 690, y 5, width 900 − 690 − 5 = 205, height 480 − 60 = 420.
  const int left = geometry.width + kPanelGap;
  return QRect(left, kPanelTop, std::max(0, width() - left - kEdge), std::max(0, geometry.height - kPanelShorter));
}

// Both panels' pieces occupy the same rect.
QRect CDroviTongView::PreviewPanelRect() const { return EffectPanelRect(); }

QRect CDroviTongView::ToolPanelRect() const {
  // Starts at the stage area's height, directly under the stage widget.
  return QRect(0, Geometry().AreaHeight(), width(), kToolPanelHeight);
}

QRect CDroviTongView::TimelineRect() const {
  // QRect::bottom is top + height − 1, so the + 1 starts the timeline on the row just below the
  // tool panel; the timeline takes whatever height remains, at least zero.
  const int top = ToolPanelRect().bottom() + 1;
  return QRect(0, top, width(), std::max(0, height() - top));
}

void CDroviTongView::LayOut() {
  // The stage widget spans the full width and the stage area's height; every place follows its
  // rect function, and all of them read the same geometry.
  m_stage->setGeometry(0, 0, width(), Geometry().AreaHeight());
  m_effectPlace->setGeometry(EffectPanelRect());
  m_previewPlace->setGeometry(PreviewPanelRect());
  m_toolPlace->setGeometry(ToolPanelRect());
  m_timelinePlace->setGeometry(TimelineRect());
}

void CDroviTongView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Keeps the children in step with every resize.
  LayOut();
}

void CDroviTongView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Only the background is painted; the child widgets draw over it.
  painter.fillRect(rect(), FromColorRef(kBackground));
}
