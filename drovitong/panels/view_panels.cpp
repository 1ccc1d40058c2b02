#include "drovitong/panels/view_panels.h"

#include <QEvent>
#include <QPointer>
#include <QVBoxLayout>
#include <functional>

#include "drovitong/dialogs/block_load_dlg.h"
#include "drovitong/dialogs/progress_wnd.h"
#include "drovitong/dialogs/scene_export_dlg.h"
#include "drovitong/document/tong_project.h"
#include "drovitong/drovitong_view.h"
#include "drovitong/jobs/scene_export_job.h"
#include "drovitong/panels/effect_panel.h"
#include "drovitong/panels/preview_item.h"
#include "drovitong/panels/preview_window.h"
#include "drovitong/panels/timeline_panel.h"
#include "drovitong/panels/transport_control.h"
#include "drovitong/panels/transport_panel.h"
#include "drovitong/stage/stage_widget.h"
#include "drovitong/timeline/block_object.h"
#include "drovitong/timeline/timeline_object.h"
#include "drovitong/view/media_add.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/paths.h"

namespace {

// The stage's picture in the coordinates of the stage widget's parent: the
// preview lies on it, leaving the panels beside it (the transport among
// them) free.
QRect StagePictureRect(const CDroviTongView& view) {
  const StageGeometry& stage = view.Geometry();
  const QPoint origin(stage.Origin().x, stage.Origin().y);
  return QRect(view.Stage()->pos() + origin, QSize(stage.width, stage.height));
}

// The transport's rules, parented to the panel's place so that they go
// with the view. Showing the preview covers the stage and marks the view as
// previewing, which its enable function reads; an export refuses Play. The
// item follows the project's selected object: it is shown again whenever
// the selection has changed before a button acts, and dropped when its
// object goes.
class CTransportHolder : public QObject {
 public:
  CTransportHolder(CDroviTongView& view, CPreviewWindow& preview, QObject* parent)
      : QObject(parent),
        control([&view] { return view.Busy() == EViewBusy::kExporting; },
                [&view, &preview](bool shown) {
                  preview.setGeometry(StagePictureRect(view));
                  preview.setVisible(shown);
                  if (shown) preview.raise();
                  view.SetBusy(shown ? EViewBusy::kPreviewing : EViewBusy::kIdle);
                }),
        m_view(view),
        m_preview(preview) {
    control.SetTargetSource([this] { return SelectedItem(); });
    QPointer<CTransportHolder> self(this);
    view.AddReleaseListener([self](const CTimelineObject* object) {
      if (self != nullptr && (object == nullptr || object == self->m_held)) self->Drop();
    });
  }
  CTransportControl control;

 private:
  IPreviewTarget* SelectedItem() {
    CTongProject* project = m_view.Project();
    CTimelineObject* selected = project != nullptr ? project->Selected() : nullptr;
    if (selected != m_held) {
      m_held = selected;
      std::string failure;
      m_holding = selected != nullptr && ShowObjectInPreview(m_preview, *selected, project->Fps(), &failure);
      if (!failure.empty()) ShowMessageBox(failure, kMessageTitle, MB_OK | MB_ICONEXCLAMATION);
    }
    return m_holding ? &m_preview : nullptr;
  }

  void Drop() {
    control.SetTarget(nullptr);
    m_preview.CloseItem();
    m_held = nullptr;
    m_holding = false;
  }

  CDroviTongView& m_view;
  CPreviewWindow& m_preview;
  const CTimelineObject* m_held = nullptr;
  bool m_holding = false;
};

// Every edit and set-up of the view ends in a stage redraw; the timeline
// and the effect panel follow it (after the paint) so that their rows,
// ranges, action lists and visibility follow the document.
class CStageRepaintFollower : public QObject {
 public:
  CStageRepaintFollower(std::function<void()> follow, QObject* parent)
      : QObject(parent), m_follow(std::move(follow)) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) QMetaObject::invokeMethod(this, m_follow, Qt::QueuedConnection);
    return false;
  }

 private:
  std::function<void()> m_follow;
};

QVBoxLayout* FillingLayout(QWidget* place) {
  auto* layout = new QVBoxLayout(place);
  layout->setContentsMargins(0, 0, 0, 0);
  return layout;
}

}  // namespace

void RunFramePictureExport(CDroviTongView& view, const WorkFolders& folders) {
  CTongProject* project = view.Project();
  if (project == nullptr || project->Selected() == nullptr || view.IsBusy()) return;
  SceneExportRequest request;
  if (!AskSceneExport(request, folders.imgdata, &view)) return;
  CSceneExportJob job;
  view.SetBusy(EViewBusy::kExporting);
  job.Start(*project, *project->Selected(), view.CurrentSlot(), request.scenes, request.place);
  CProgressWnd progress(job, &view);
  progress.exec();
  job.Stop();
  view.SetBusy(EViewBusy::kIdle);
  if (!job.ErrorText().empty()) ShowMessageBox(job.ErrorText(), kMessageTitle, MB_OK | MB_ICONEXCLAMATION);
}

void RunBlockLoad(CDroviTongView& view, WorkFolders& folders) {
  CTongProject* project = view.Project();
  if (project == nullptr || view.Document() == nullptr) return;
  BlockLoadRequest request{"", project->Fps()};
  if (!AskBlockLoad(request, folders, &view) || request.path.empty()) return;
  AddLoadedBlock(view, request);
}

void AddLoadedBlock(CDroviTongView& view, const BlockLoadRequest& request) {
  CTongProject* project = view.Project();
  if (project == nullptr || view.Document() == nullptr) return;
  const TimelineObjectMaker& make = view.Document()->ObjectMaker();
  std::unique_ptr<CTimelineObject> object = make ? make(kTimelineBlock) : nullptr;
  if (object == nullptr || !object->Open(request.path)) return;  // the block says why
  object->SetName(paths::FileNameOf(request.path));
  const auto* block = dynamic_cast<const CBlockObject*>(object.get());
  const std::int32_t frames = block != nullptr ? block->FrameCount() : 0;
  if (project->AddBlock(std::move(object), frames, request.fps) == nullptr) {
    std::string text = kAddFailedFormat;
    text.replace(text.find("%s"), 2, request.path);
    ShowMessageBox(text, kMessageTitle, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  view.RedrawStage();
}

ViewPanels InstallViewPanels(CDroviTongView& view, WorkFolders& folders) {
  ViewPanels panels;
  QWidget* place = view.PreviewPanelPlace();
  panels.preview = new CPreviewWindow(SteadyClock(), view.Stage()->parentWidget());
  panels.preview->setGeometry(StagePictureRect(view));
  panels.preview->hide();
  auto* holder = new CTransportHolder(view, *panels.preview, place);
  QVBoxLayout* layout = FillingLayout(place);
  panels.transport = new CTransportPanel(holder->control, place);
  panels.control = &holder->control;
  // The view gives the effect panel and the preview panel one rectangle;
  // one layout keeps them from covering each other: the effect panel above,
  // the transport at the foot.
  panels.effect = new CEffectPanelDlg(view, place);
  panels.effect->SetPictureFolder(folders.imgdata);
  panels.effect->LoadSamples(folders.softwareFolder + kEffectSamplePicture,
                             folders.softwareFolder + kEffectSamplePrevious);
  panels.effect->setVisible(view.IsSetUp());
  layout->addWidget(panels.effect, 1);
  layout->addWidget(panels.transport);
  CPreviewWindow* preview = panels.preview;
  CTransportPanel* transport = panels.transport;
  preview->SetPositionListener([transport] { transport->RefreshMarker(); });

  panels.timeline = new CTimelinePanelDlg(view, view.TimelinePlace());
  FillingLayout(view.TimelinePlace())->addWidget(panels.timeline);
  CTimelinePanelDlg* timeline = panels.timeline;
  CEffectPanelDlg* effect = panels.effect;
  timeline->SetSelectionListener([effect](CTimelineObject* object) { effect->SetObject(object); });
  timeline->SetPositionListener([effect] { effect->Refresh(); });
  // The time the export and the preview publish while the view is busy.
  view.SetTimeDisplay([timeline](int quarters) { timeline->ShowPublishedTime(quarters); });
  view.Stage()->installEventFilter(new CStageRepaintFollower(
      [&view, timeline, effect] {
        timeline->FollowDocument();
        effect->setVisible(view.IsSetUp());
        // The panel edits the document's selection, whoever made it.
        const CTongProject* project = view.Project();
        CTimelineObject* selected = project != nullptr ? project->Selected() : nullptr;
        if (effect->Object() != selected)
          effect->SetObject(selected);
        else
          effect->Refresh();
      },
      timeline));

  view.SetCommandHandler(kCmdFramePictures, [&view, &folders] { RunFramePictureExport(view, folders); });
  view.SetCommandHandler(kCmdAddBlock, [&view, &folders] { RunBlockLoad(view, folders); });
  return panels;
}
