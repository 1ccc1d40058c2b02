#pragma once
// CTimelinePanelDlg: the timeline across the view below the stage area. One
// row per object from the first shown one, the time ruler across the top,
// the red line of the current position over the rows, a horizontal bar for
// time (quarter seconds, 0 … the document's length) and a vertical bar for
// objects. A click on a row selects its object; a click on the ruler sets
// the current position and seeks the document there. Both, and the
// horizontal bar, are refused while the view is busy (previewing or
// exporting); the horizontal bar moves the visible steps, never the
// current position.
//
// The panel forgets its first row and selection through the view's release
// listener: a deleted object or a replaced project (New, Open) starts the
// panel again from the first object at time 0.
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class CDroviTongView;
class CTimeRuler;
class CTimelineObject;
class CTongProject;
class QScrollBar;

class CTimelinePanelDlg : public QWidget {
 public:
  explicit CTimelinePanelDlg(CDroviTongView& view, QWidget* parent = nullptr);

  // Shows from the first object with both positions at 0 and takes the
  // document's object count and length as the bars' ranges.
  void Reset();
  // The ruler's path: the current position becomes quarters, the document
  // seeks there, the stage is redrawn and the position listener told.
  void SetPosition(int quarters);
  // Shown while the view has a set-up document (nothing to show before),
  // repainted to follow its edits: only when a row it draws or the length
  // changed, so a repaint of the stage for any other reason costs nothing.
  void FollowDocument();
  // The time a worker published (the view's time display): while the view
  // is busy the ruler shows the latest one, and the current position again
  // once it is idle. The rows and the red line stay.
  void ShowPublishedTime(int quarters);

  // Told the object a row click selected, and null when the selection is
  // released (the effect panel's object, the preview item).
  void SetSelectionListener(std::function<void(CTimelineObject*)> listener) { m_onSelect = std::move(listener); }
  // Told after the current position changed (the effect panel's action list).
  void SetPositionListener(std::function<void()> listener) { m_onPosition = std::move(listener); }

  int FirstRow() const { return m_firstRow; }
  int FirstStep() const { return m_firstStep; }
  int LastStep() const;
  int Position() const { return m_position; }
  CTimeRuler* Ruler() const { return m_ruler; }
  QScrollBar* HorizontalBar() const { return m_horizontal; }
  QScrollBar* VerticalBar() const { return m_vertical; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  CTongProject* Project() const;
  int ObjectCount() const;
  int DocumentLength() const;
  // The bars' ranges from the document, the positions held inside them.
  void SyncRanges();
  void OnHorizontal(int value);
  void OnVertical(int value);
  void OnReleased(const CTimelineObject* object);
  void Select(CTimelineObject* object);
  void TellRuler();

  // What a row shows of its object.
  struct RowState {
    const CTimelineObject* object = nullptr;
    std::string name;
    bool selected = false;
    int start = 0;
    int length = 0;
    bool operator==(const RowState&) const = default;
  };
  std::vector<RowState> RowStates() const;

  CDroviTongView& m_view;
  CTimeRuler* m_ruler = nullptr;
  QScrollBar* m_horizontal = nullptr;
  QScrollBar* m_vertical = nullptr;
  int m_firstRow = 0;
  int m_firstStep = 0;
  int m_position = 0;
  int m_published = -1;  // the latest time a worker published, −1 before any
  std::vector<RowState> m_followedRows;  // as FollowDocument last saw them
  int m_followedLength = -1;
  std::function<void(CTimelineObject*)> m_onSelect;
  std::function<void()> m_onPosition;
};
