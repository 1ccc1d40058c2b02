#pragma once
// CStageWidget: the stage area of DroviTong's view. It paints the
// background (0xDADECE), the stage picture at (30, stage y) and, with a
// selection, the 3-pixel yellow outline without fill, which follows a drag
// as an overlay of the paint. Mouse and arrow keys go through CStageDrag;
// a finished drag or an arrow key asks the owner to move the selected
// object (MoveRequested). While the owner previews or exports
// (SetBusy(true)) the widget shows only the frames handed to ShowFrame and
// refuses every edit.
//
// The stage picture is a copy: ShowFrame takes a frame-form picture (a
// composition of the UI thread, or the preview's last published frame,
// copied on the UI thread), so painting never meets a worker's buffers.
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <span>

#include "drovitong/stage/stage_drag.h"

// A frame-form picture (bottom-up BGR, no padding) as a top-down image.
QImage FrameFormToImage(std::span<const std::uint8_t> pixels, int width, int height);

class CStageWidget : public QWidget {
  Q_OBJECT

 public:
  explicit CStageWidget(QWidget* parent = nullptr);

  // The stage's size; the widget's minimum height becomes the area height.
  void SetStageSize(int width, int height);
  const StageGeometry& Geometry() const { return m_geometry; }

  // The picture to show on the stage (width × height × 3 of the stage).
  void ShowFrame(std::span<const std::uint8_t> pixels);
  const QImage& Frame() const { return m_frame; }

  // The selected object's placement rectangle, or no selection.
  void SelectPlacement(int x, int y, int pictureWidth, int pictureHeight);
  void ClearSelection();
  const CStageDrag& Drag() const { return m_drag; }

  void SetBusy(bool busy);

 signals:
  // Move the selected object to (x, y) on the stage.
  void MoveRequested(int x, int y);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  StageGeometry m_geometry;
  CStageDrag m_drag;
  QImage m_frame;
};
