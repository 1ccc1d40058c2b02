/*
 * Shows the thumbnail strip dialog. The constructor converts each thumbnail to a top-down QImage
 * once and places a scroll bar beside a strip 4 × 60 = 240 pixels high. Each scroll action updates
 * CThumbnailStripState, then the slider is set from the state and the strip repainted. paintEvent
 * draws up to four entries from the state's first entry, each with its label. A left press maps
 * its y through the state to a thumbnail and passes that thumbnail's sound count to the seek
 * callback.
 */
#include "droviplayer/thumbnail_dlg.h"

#include <QFont>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "droviplayer/dib_rows_image.h"

namespace {

constexpr int kStripWidth = kQmvThumbnailWidth;
constexpr int kStripHeight = CThumbnailStripState::kShownEntries * CThumbnailStripState::kEntryHeight;

// A thumbnail's bottom-up 24-bit rows as a top-down picture; a damaged entry
// gives an empty picture, which paints nothing.
QImage PictureOf(const QmvThumbnail& thumbnail) {
  // An entry whose pixel data is not exactly kQmvThumbnailBytes long is not converted.
  if (thumbnail.pixels.size() != kQmvThumbnailBytes) return {};
  return TopDownImageOfDibRows(thumbnail.pixels, kQmvThumbnailWidth, kQmvThumbnailHeight);
}

QFont LabelFont() {
  QFont font(QString::fromUtf8("돋움체"));
  // Labels use a 9-pixel font without antialiasing, requested by family name.
  font.setPixelSize(9);
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

}  // namespace

CThumbnailDlg::CThumbnailDlg(QWidget* parent, std::vector<QmvThumbnail> snapshot,
                             std::function<void(std::uint32_t soundCount)> seek)
    : QDialog(parent),
      m_thumbnails(std::move(snapshot)),
      m_seek(std::move(seek)),
      m_state(static_cast<int>(m_thumbnails.size())),
      m_scrollBar(new QScrollBar(Qt::Vertical, this)) {
  setWindowTitle(QStringLiteral("SubNail"));
  setModal(true);
  m_pictures.reserve(m_thumbnails.size());
  // m_pictures[i] matches m_thumbnails[i], which paintEvent relies on.
  for (const QmvThumbnail& thumbnail : m_thumbnails) m_pictures.push_back(PictureOf(thumbnail));

  const int barWidth = m_scrollBar->sizeHint().width();
  m_scrollBar->setGeometry(kStripWidth, 0, barWidth, kStripHeight);
  m_scrollBar->setRange(0, m_state.Maximum());
  m_scrollBar->setSingleStep(1);
  // A page step of 1 matches the state, where a page moves one entry just as a line does.
  m_scrollBar->setPageStep(1);
  m_scrollBar->setValue(0);
  // actionTriggered comes before Qt commits the new value, so the slider position set in
  // OnScrollAction replaces Qt's own step.
  connect(m_scrollBar, &QAbstractSlider::actionTriggered, this, &CThumbnailDlg::OnScrollAction);
  setFixedSize(kStripWidth + barWidth, kStripHeight);
}

CThumbnailDlg::~CThumbnailDlg() = default;

void CThumbnailDlg::OnScrollAction(int action) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub: m_state.LineUp(); break;
    case QAbstractSlider::SliderPageStepSub: m_state.PageUp(); break;
    case QAbstractSlider::SliderSingleStepAdd: m_state.LineDown(); break;
    case QAbstractSlider::SliderPageStepAdd: m_state.PageDown(); break;
    // During a drag, sliderPosition is where the thumb was dragged to, and Thumb ignores positions
    // out of range.
    case QAbstractSlider::SliderMove: m_state.Thumb(m_scrollBar->sliderPosition()); break;
    case QAbstractSlider::SliderToMinimum: m_state.Thumb(0); break;
    case QAbstractSlider::SliderToMaximum: m_state.Thumb(m_state.Maximum()); break;
    default: break;
  }
  // The scroll box follows the strip.
  m_scrollBar->setSliderPosition(m_state.First());
  // Only the strip is repainted, not the scroll bar.
  update(0, 0, kStripWidth, kStripHeight);
}

void CThumbnailDlg::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setFont(LabelFont());
  painter.setPen(QColor::fromRgb(kLabelColor));
  painter.setBackgroundMode(Qt::TransparentMode);
  const int height = painter.fontMetrics().height();
  int y = 0;
  // Stops at the last entry or the strip's bottom, so at most four entries are drawn.
  for (int entry = m_state.First(); entry < m_state.Count() && y < kStripHeight;
       ++entry, y += CThumbnailStripState::kEntryHeight) {
    painter.drawImage(QPoint(0, y), m_pictures[static_cast<std::size_t>(entry)]);
    // Each label is drawn 20 pixels in and 48 pixels below the top of its entry, one font line
    // high.
    painter.drawText(QRect(kLabelLeft, y + kLabelDrop, kStripWidth - kLabelLeft, height), Qt::AlignLeft | Qt::AlignTop,
                     QString::fromStdString(m_thumbnails[static_cast<std::size_t>(entry)].label));
  }
}

void CThumbnailDlg::mousePressEvent(QMouseEvent* event) {
  // Buttons other than the left one get QDialog's default handling and leave the dialog open.
  if (event->button() != Qt::LeftButton) {
    QDialog::mousePressEvent(event);
    return;
  }
  event->accept();
  // A press below the last entry finds no entry, so nothing is sought.
  if (const auto entry = m_state.EntryAt(event->position().toPoint().y()); entry && m_seek)
    m_seek(m_thumbnails[static_cast<std::size_t>(*entry)].soundCount);
  // A left press closes the dialog whether or not it hit an entry.
  accept();
}
