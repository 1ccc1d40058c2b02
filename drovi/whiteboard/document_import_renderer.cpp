/*
 * Opens a PDF with Poppler and renders one page at a time into a white RGB32 picture whose size
 * and page placement come from PlacePage; Open must succeed before Render returns anything but a
 * null picture.
 */
#include "drovi/whiteboard/document_import_renderer.h"

#include <QPainter>
#include <poppler-qt6.h>

CPdfPageRenderer::CPdfPageRenderer() = default;
CPdfPageRenderer::~CPdfPageRenderer() = default;

bool CPdfPageRenderer::Open(const std::string& path) {
  m_document = Poppler::Document::load(QString::fromStdString(path));
  // A locked or empty document is dropped, so PageCount reports 0.
  if (!m_document || m_document->isLocked() || m_document->numPages() < 1) {
    m_document.reset();
    return false;
  }
  m_document->setRenderHint(Poppler::Document::Antialiasing, true);
  m_document->setRenderHint(Poppler::Document::TextAntialiasing, true);
  m_document->setPaperColor(Qt::white);
  return true;
}

int CPdfPageRenderer::PageCount() const { return m_document ? m_document->numPages() : 0; }

QImage CPdfPageRenderer::Render(int index, EPageFit fit) const {
  if (!m_document || index < 0 || index >= m_document->numPages()) return {};
  const std::unique_ptr<Poppler::Page> page = m_document->page(index);
  if (!page) return {};
  const QSizeF points = page->pageSizeF();
  const std::optional<SPagePlacement> placement = PlacePage(points, fit);
  if (!placement) return {};

  // Only the part of the page that lies inside the picture is rendered.
  const QRect& target = placement->page;
  const QRect visible = target.intersected(QRect(QPoint(0, 0), placement->picture));
  if (visible.isEmpty()) return {};
  // Pixels per inch that stretch the page's points (1/72 inch) to the placed size: 612 points
  // placed 1224 pixels wide gives 144.
  const double xres = 72.0 * target.width() / points.width();
  const double yres = 72.0 * target.height() / points.height();
  // The offsets cut the visible part out of the page as rendered whole at that resolution.
  const QImage rendered = page->renderToImage(xres, yres, visible.x() - target.x(),
                                              visible.y() - target.y(), visible.width(),
                                              visible.height());
  if (rendered.isNull()) return {};

  QImage picture(placement->picture, QImage::Format_RGB32);
  if (picture.isNull()) return {};
  // Parts of the picture outside the page stay white.
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.drawImage(visible.topLeft(), rendered);
  painter.end();
  return picture;
}
