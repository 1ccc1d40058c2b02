#pragma once
// The camera overlay: a small window that shows the camera picture on top of
// the whiteboard or the recording window. Empty until its drawing is built.
#include <QWidget>

#include <cstddef>
#include <cstdint>

class CCamOverlayDlg : public QWidget {
 public:
  using QWidget::QWidget;

  // Takes one bottom-up 24-bit camera picture of width × height (length
  // width × height × 3). Called on the camera's thread: copies what it keeps.
  void ShowCamFrame(const uint8_t* /*data*/, size_t /*length*/, int /*width*/, int /*height*/) {}
};
