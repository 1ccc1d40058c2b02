#pragma once
// The thumbnail strip ("SubNail"): a modal column of the movie's thumbnails,
// four at a time with a vertical scroll bar beside them, each labelled with
// its time. A left click on a thumbnail seeks the player to it; any click in
// the strip closes it. It shows the copy of the thumbnail list taken when it
// opened; thumbnails indexed later show the next time.
#include <QDialog>
#include <QImage>

#include <cstdint>
#include <functional>
#include <vector>

#include "droviplayer/thumbnail_strip_state.h"
#include "media/qmv_stream_thumbnails.h"

class QScrollBar;

class CThumbnailDlg final : public QDialog {
  Q_OBJECT

 public:
  // The label colour, COLORREF 0xC8FFFF.
  static constexpr QRgb kLabelColor = 0xFFFFFFC8;
  static constexpr int kLabelLeft = 20;
  static constexpr int kLabelDrop = 48;

  CThumbnailDlg(QWidget* parent, std::vector<QmvThumbnail> snapshot,
                std::function<void(std::uint32_t soundCount)> seek);
  ~CThumbnailDlg() override;

  const CThumbnailStripState& State() const { return m_state; }
  QScrollBar* ScrollBar() const { return m_scrollBar; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void OnScrollAction(int action);

  std::vector<QmvThumbnail> m_thumbnails;
  std::vector<QImage> m_pictures;  // top-down copies of the thumbnails
  std::function<void(std::uint32_t)> m_seek;
  CThumbnailStripState m_state;
  QScrollBar* m_scrollBar;
};
