#pragma once
// CDroviTongView: the stage view of DroviTong's document. It owns the stage
// widget (stage/stage_widget.h), a composer for the current slot and the
// preview (stage/stage_preview.h), keeps the places of the panels that sit
// beside and under the stage, and runs the editing commands.
//
// Command seam. Every command of tong_commands.h that the frame does not
// run itself reaches OnCommand. A piece that brings its own command (the
// export and its stop, the frame pictures, the makers, the server file, the
// audio sync, ...) plugs it in with SetCommandHandler(id, handler); OnCommand
// then runs that handler instead of the view's own. The enable function
// (IsTongCommandEnabled over CommandState) already knows every id, so a
// plugged-in command is enabled and disabled like the others; a handler is
// only ever run while its command is enabled. A handler finds what it needs
// through the accessors: the document and its project, the current slot,
// the stage geometry, the stage widget, the busy state. Work that runs on a
// thread of its own (an export) sets SetBusy(EViewBusy::kExporting) before
// it starts and kIdle when it has ended; while busy the view refuses every
// stage edit and the stage shows only the frames handed to
// ShowPublishedFrame on the UI thread, the time display (the timeline's
// ruler) the times handed to ShowTime. The view's own preview does the same
// with the slot of each frame it shows.
//
// Anything that keeps a pointer to an object of the project (a panel's
// object, the timeline's first row, the preview item) registers a release
// listener: it is told before an object is deleted, and with null before
// the whole project is replaced (New, Open), and must forget the object.
#include <QRect>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "drovitong/drovitong_doc.h"
#include "drovitong/stage/stage_geometry.h"
#include "drovitong/tong_commands.h"

class CStageWidget;
class CTimelineObject;
class CTongProject;
class CViewPreview;
struct WorkFolders;

enum class EViewBusy { kIdle, kPreviewing, kExporting };

class CDroviTongView : public QWidget, public ITongDocumentView {
  Q_OBJECT

 public:
  // The view's background (COLORREF 0xDADECE).
  static constexpr unsigned kBackground = 0xDADECE;
  static constexpr const char* kDeleteQuestion = "선택한 객체를 정말로 삭제 하시겠습니까?";

  explicit CDroviTongView(QWidget* parent = nullptr);
  ~CDroviTongView() override;

  // ITongDocumentView.
  bool IsSetUp() const override { return m_setUp; }
  void AddMediaFile(const std::string& path, const std::string& extension) override;
  void DocumentSetUp() override;
  void ReleasingProject() override;

  // The document the view edits (the frame sets it); null before.
  void SetDocument(CDroviTongDoc* document);
  CDroviTongDoc* Document() const { return m_document; }
  // The document's project, or null without a document.
  CTongProject* Project() const;
  // The slot shown on the stage (its number; 0 without slots).
  std::int32_t CurrentSlot() const;
  const StageGeometry& Geometry() const;
  // The stage widget: where a published frame is painted.
  CStageWidget* Stage() const { return m_stage; }

  // Plugs a command in: OnCommand runs handler for id from now on. An empty
  // handler gives the command back to the view.
  void SetCommandHandler(int id, std::function<void()> handler);
  bool HasCommandHandler(int id) const { return m_handlers.contains(id); }

  // Previewing or exporting; kIdle when neither runs.
  void SetBusy(EViewBusy kind);
  EViewBusy Busy() const { return m_busy; }
  bool IsBusy() const { return m_busy != EViewBusy::kIdle; }

  // On the UI thread: the stage shows a copy of this frame (width × height
  // × 3 of the stage, frame form), as a worker published it.
  void ShowPublishedFrame(std::span<const std::uint8_t> pixels);
  // The time display (quarter seconds): whoever shows it plugs it in; a
  // worker's publisher hands it the time to show.
  void SetTimeDisplay(std::function<void(int)> display) { m_timeDisplay = std::move(display); }
  void ShowTime(int quarters) const { if (m_timeDisplay) m_timeDisplay(quarters); }
  // Composes the current slot on the stage and sets the selection from the
  // selected object's placement there. Nothing while busy.
  void RedrawStage();

  // The work folders the add commands' dialogs start in (the frame sets
  // them); without them the dialogs start in the current folder.
  void SetFolders(WorkFolders* folders) { m_folders = folders; }

  // See the release listeners above.
  void AddReleaseListener(std::function<void(const CTimelineObject*)> listener);

  // The state the frame's command update reads.
  TongCommandState CommandState() const;
  // An editing command of the menu or the tool bar.
  void OnCommand(int id);

  // The places of the panels, in view pixels, for the current size and
  // stage: the effect panel and the preview panel share the place right of
  // the stage (x = width + 50, y = 5, stage height − 60 high, to the right
  // edge less 5); the tool panel is the 50 pixels under the stage area; the
  // timeline takes the full width below it.
  QRect EffectPanelRect() const;
  QRect PreviewPanelRect() const;
  QRect ToolPanelRect() const;
  QRect TimelineRect() const;
  // The empty places the panels' pieces fill (one child widget each).
  QWidget* EffectPanelPlace() const { return m_effectPlace; }
  QWidget* PreviewPanelPlace() const { return m_previewPlace; }
  QWidget* ToolPanelPlace() const { return m_toolPlace; }
  QWidget* TimelinePlace() const { return m_timelinePlace; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void LayOut();
  // The view's own commands.
  void AddFromDialog(int id);
  void ApplyToSelected(bool (CTongProject::*operation)(CTimelineObject*));
  void DeleteSelected();
  void StartPreview();
  void StopPreview();
  // The time display follows the preview's slots, and the document's time
  // once the preview has ended.
  void ShowPreviewSlotTime(std::int32_t slot) const;
  void ShowDocumentTime() const;
  void MoveSelected(int x, int y);
  void Edited();
  void TellReleased(const CTimelineObject* object);

  CDroviTongDoc* m_document = nullptr;
  CStageWidget* m_stage = nullptr;
  QWidget* m_effectPlace = nullptr;
  QWidget* m_previewPlace = nullptr;
  QWidget* m_toolPlace = nullptr;
  QWidget* m_timelinePlace = nullptr;
  bool m_setUp = false;
  EViewBusy m_busy = EViewBusy::kIdle;
  WorkFolders* m_folders = nullptr;
  std::unique_ptr<CViewPreview> m_preview;
  std::map<int, std::function<void()>> m_handlers;
  std::function<void(int)> m_timeDisplay;
  std::vector<std::function<void(const CTimelineObject*)>> m_releaseListeners;
};
