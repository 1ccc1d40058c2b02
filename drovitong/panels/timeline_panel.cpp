/*
 * Keeps the timeline's first row, first step and current position consistent with the view's
 * document and draws the rows and the position line. Document changes arrive through
 * FollowDocument and the release listener. User input arrives through the two bars, the ruler's
 * listener and row clicks. Each path clamps its value and then pushes the shown time to the ruler
 * through TellRuler. While the view is busy, seeks, row clicks and horizontal scrolling are
 * refused, and the ruler shows the last published time.
 */
#include "drovitong/panels/timeline_panel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

#include "drovitong/document/tong_project.h"
#include "drovitong/drovitong_view.h"
#include "drovitong/panels/time_ruler.h"
#include "drovitong/panels/timeline_panel_math.h"
#include "drovitong/timeline/colorref.h"
#include "drovitong/timeline/timeline_row.h"
#include "widgets/skin_bitmaps.h"

namespace {

// Icon id 0 means the object has none, so it gets an empty image with no skin lookup.
QImage RowIcon(const CTimelineObject& object) {
  const int id = object.IconId();
  return id == 0 ? QImage() : SkinBitmap(ESkinProgram::kDroviTong, id, QSize(20, 20));
}

}  // namespace

CTimelinePanelDlg::CTimelinePanelDlg(CDroviTongView& view, QWidget* parent)
    : QWidget(parent),
      m_view(view),
      m_ruler(new CTimeRuler(this)),
      m_horizontal(new QScrollBar(Qt::Horizontal, this)),
      m_vertical(new QScrollBar(Qt::Vertical, this)) {
  setObjectName(QStringLiteral("130"));
  m_horizontal->setObjectName(QStringLiteral("1010"));
  m_vertical->setObjectName(QStringLiteral("1011"));
  m_horizontal->setSingleStep(1);
  m_horizontal->setPageStep(kTimelinePageSteps);
  m_vertical->setSingleStep(1);
  m_vertical->setPageStep(1);
  // Both ruler hooks lead back into this panel, so ruler clicks obey the same busy rule and
  // clamping as SetPosition.
  m_ruler->SetBusyQuery([this] { return m_view.IsBusy(); });
  m_ruler->SetTimeListener([this](int quarters) { SetPosition(quarters); });
  connect(m_horizontal, &QScrollBar::valueChanged, this, &CTimelinePanelDlg::OnHorizontal);
  connect(m_vertical, &QScrollBar::valueChanged, this, &CTimelinePanelDlg::OnVertical);
  m_view.AddReleaseListener([this](const CTimelineObject* object) { OnReleased(object); });
  Reset();
  FollowDocument();
}

void CTimelinePanelDlg::FollowDocument() {
  setVisible(m_view.IsSetUp());
  // Ranges are synced on every call, before the early return, so the bars follow a changed object
  // count or length even when nothing is repainted.
  SyncRanges();
  std::vector<RowState> rows = RowStates();
  // The snapshot holds each object's pointer, so an object replaced by one with an equal name,
  // selection and times still counts as a change.
  if (rows == m_followedRows && DocumentLength() == m_followedLength) return;
  m_followedRows = std::move(rows);
  m_followedLength = DocumentLength();
  update();
}

std::vector<CTimelinePanelDlg::RowState> CTimelinePanelDlg::RowStates() const {
  std::vector<RowState> rows;
  if (const CTongProject* project = Project())
    for (const auto& object : project->Objects())
      rows.push_back({object.get(), object->Name(), object->IsSelected(), object->Start(), object->Length()});
  return rows;
}

CTongProject* CTimelinePanelDlg::Project() const { return m_view.Project(); }

int CTimelinePanelDlg::ObjectCount() const {
  const CTongProject* project = Project();
  return project != nullptr ? project->ObjectCount() : 0;
}

int CTimelinePanelDlg::DocumentLength() const {
  const CTongProject* project = Project();
  return project != nullptr ? project->Settings().length : 0;
}

int CTimelinePanelDlg::LastStep() const { return TimelineLastStep(m_firstStep, width()); }

void CTimelinePanelDlg::Reset() {
  m_firstRow = 0;
  m_firstStep = 0;
  m_position = 0;
  SyncRanges();
  update();
}

// Values are clamped before they reach the bars: if the length shrinks from 100 to 40 with first
// step 70, the first step becomes 40. The blockers keep setRange and setValue from firing
// valueChanged into OnHorizontal and OnVertical.
void CTimelinePanelDlg::SyncRanges() {
  const int length = DocumentLength();
  const int lastRow = std::max(0, ObjectCount() - 1);
  m_firstStep = ClampTimelineStep(m_firstStep, length);
  m_firstRow = std::clamp(m_firstRow, 0, lastRow);
  const QSignalBlocker horizontal(m_horizontal);
  const QSignalBlocker vertical(m_vertical);
  m_horizontal->setRange(0, length);
  m_horizontal->setValue(m_firstStep);
  m_vertical->setRange(0, lastRow);
  m_vertical->setValue(m_firstRow);
  TellRuler();
}

void CTimelinePanelDlg::TellRuler() {
  // m_published is −1 until a busy spell publishes, so at first the ruler keeps the position: busy
  // with m_published 12 shows 12, and idle shows m_position.
  const int shown = m_view.IsBusy() && m_published >= 0 ? m_published : m_position;
  m_ruler->SetTimes(shown, m_firstStep, DocumentLength());
}

void CTimelinePanelDlg::SetPosition(int quarters) {
  CTongProject* project = Project();
  // Nothing changes while busy or without a project. The listener is told last, after the document
  // has sought and the stage was redrawn.
  if (project == nullptr || m_view.IsBusy()) return;
  m_position = ClampTimelineStep(quarters, DocumentLength());
  TellRuler();
  update();
  project->SeekTo(m_position);
  m_view.RedrawStage();
  if (m_onPosition) m_onPosition();
}

void CTimelinePanelDlg::ShowPublishedTime(int quarters) {
  // A time told while idle is the document's own; the next busy spell
  // starts from the position until its worker publishes.
  m_published = m_view.IsBusy() ? quarters : -1;
  TellRuler();
}

void CTimelinePanelDlg::OnHorizontal(int value) {
  // While busy the bar is pushed back to the first step with signals blocked, so a drag has no
  // effect and does not re-enter this handler.
  if (m_view.IsBusy()) {
    const QSignalBlocker blocker(m_horizontal);
    m_horizontal->setValue(m_firstStep);
    return;
  }
  m_firstStep = ClampTimelineStep(value, DocumentLength());
  TellRuler();
  update();
}

void CTimelinePanelDlg::OnVertical(int value) {
  m_firstRow = std::clamp(value, 0, std::max(0, ObjectCount() - 1));
  update();
}

void CTimelinePanelDlg::OnReleased(const CTimelineObject* object) {
  // A null object means the whole project was replaced, so the scroll state and position return to
  // 0. A single released object keeps them, and the selection listener hears null in both cases.
  if (object == nullptr) {
    m_firstRow = 0;
    m_firstStep = 0;
    m_position = 0;
  }
  if (m_onSelect) m_onSelect(nullptr);
  // The object leaves the list after its listeners ran; the ranges follow
  // the document when the view next repaints its stage.
  update();
}

void CTimelinePanelDlg::Select(CTimelineObject* object) {
  // Project() is dereferenced unchecked, so callers must have checked for a project, as
  // mousePressEvent does.
  Project()->Select(object);
  m_view.RedrawStage();
  if (m_onSelect) m_onSelect(object);
  update();
}

void CTimelinePanelDlg::mousePressEvent(QMouseEvent* event) {
  CTongProject* project = Project();
  if (event->button() != Qt::LeftButton || project == nullptr || m_view.IsBusy()) return;
  const QPoint point = event->position().toPoint();
  const auto index = TimelineRowAt(point.x(), point.y(), width(), height(), m_firstRow, ObjectCount());
  // TimelineRowAt yields only indices below ObjectCount(), so indexing Objects() needs no further
  // check.
  if (index) Select(project->Objects()[static_cast<std::size_t>(*index)].get());
}

void CTimelinePanelDlg::resizeEvent(QResizeEvent*) {
  const int w = width();
  const int h = height();
  m_ruler->setGeometry(0, 0, w, CTimeRuler::kHeight);
  m_horizontal->setGeometry(0, h - kTimelineBarThickness, w, kTimelineBarThickness);
  // The vertical bar runs from the position line's top to just above the horizontal bar and is
  // held to zero height on a short panel.
  m_vertical->setGeometry(w - kTimelineBarThickness, kTimelineLineTop, kTimelineBarThickness,
                          std::max(0, h - kTimelineBarThickness - kTimelineLineTop));
}

void CTimelinePanelDlg::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), FromColorRef(kTimelineBackground));
  TimelineRowGeometry geometry;
  geometry.x = kTimelineRowLeft;
  geometry.width = width() - 25;
  geometry.firstStep = m_firstStep;
  geometry.lastStep = LastStep();
  geometry.documentLength = DocumentLength();
  if (const CTongProject* project = Project()) {
    const int rows = TimelineVisibleRows(height());
    const auto& objects = project->Objects();
    for (int row = 0; row < rows && m_firstRow + row < static_cast<int>(objects.size()); ++row) {
      const CTimelineObject& object = *objects[static_cast<std::size_t>(m_firstRow + row)];
      geometry.y = TimelineRowY(row);
      object.DrawRow(painter, geometry, RowIcon(object));
    }
  }
  // The line is drawn only while the position lies within the visible steps, and it stops above
  // the horizontal bar.
  if (const auto x = TimelineLineX(m_position, m_firstStep, LastStep())) {
    painter.fillRect(QRect(*x, kTimelineLineTop, kTimelineLineWidth,
                           std::max(0, height() - kTimelineBarThickness - kTimelineLineTop)),
                     FromColorRef(kTimelineLine));
  }
}
