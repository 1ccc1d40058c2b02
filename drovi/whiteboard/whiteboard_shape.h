#pragma once
// CWhiteboardShape: the selection frame of the board, with drag handles
// around the selected shape. Handles of boxes, ellipses, texts and pictures:
// 1 top-left, 2 top middle, 3 top-right, 4 right middle, 5 bottom-right,
// 6 bottom middle, 7 bottom-left, 8 left middle, 9 centre; of a line: 1 its
// start, 5 its end, 9 its middle. Each handle is the square ±10 pixels around
// its point. Points are board coordinates; drawing shifts by the scroll offset.
#include <QPoint>

#include <cstdint>

#include "drovi/whiteboard/shape_rect.h"

class QPainter;

// Cursor resources a handle asks for (the window maps them to its cursors).
inline constexpr int kCursorSizeWestEast = 1013;       // handles 4, 8
inline constexpr int kCursorSizeNorthSouth = 1014;     // handles 2, 6
inline constexpr int kCursorSizeAll = 1015;            // handle 9
inline constexpr int kCursorSizeNorthwestSoutheast = 1016;  // handles 1, 5
inline constexpr int kCursorSizeNortheastSouthwest = 1017;  // handles 3, 7

inline constexpr int kHandleReach = 10;

class CWhiteboardShape {
 public:
  // Frames the shape's rectangle (normalised, except a line's, whose ends
  // stay its start and end) and becomes active.
  void Set(const CShapeRect& rect, uint32_t kind);
  // Inactive: neither drawn nor hit.
  void Clear();
  bool Active() const { return m_active; }
  const CShapeRect& Rect() const { return m_rect; }
  uint32_t Kind() const { return m_kind; }
  void SetScroll(int x, int y) { m_scroll = QPoint(x, y); }

  // The point of handle 1-9 (a line has only 1, 5 and 9).
  QPoint HandlePoint(int handle) const;
  // The first handle (in handle order) whose square holds the point; 0 when
  // none or inactive.
  int HandleAt(int x, int y) const;
  // The mouse over the frame without a button: the handle there becomes
  // current; returns its cursor resource, 0 for none (the tool's cursor).
  int Hover(int x, int y);
  int CurrentHandle() const { return m_handle; }
  static int CursorOfHandle(int handle);

  // A drag of the current handle: from the press point, each step moves the
  // edges that handle holds by the mouse's step since the last position.
  void BeginDrag(int x, int y) { m_last = QPoint(x, y); }
  void DragTo(int x, int y);

  // The frame and its handles in grey (RGB 180, 180, 180, pen width 2,
  // hollow), only when active.
  void Draw(QPainter& painter) const;
  // The dragged outline alone, drawn by the window over its cached board.
  void DrawRubberBand(QPainter& painter) const;

 private:
  bool IsLine() const;
  bool HasHandle(int handle) const;

  CShapeRect m_rect;
  uint32_t m_kind = 0;
  int m_handle = 0;
  QPoint m_scroll;
  bool m_active = false;
  QPoint m_last;
};
