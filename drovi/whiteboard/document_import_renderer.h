#pragma once
// Turns the pages of a PDF file into board pictures: white background,
// antialiased, each placed by PlacePage. No widgets; runs on any one thread.
#include <QImage>

#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

#include "drovi/whiteboard/document_import_sizing.h"

namespace Poppler {
class Document;
}

class CPdfPageRenderer {
 public:
  CPdfPageRenderer();
  ~CPdfPageRenderer();
  CPdfPageRenderer(const CPdfPageRenderer&) = delete;
  CPdfPageRenderer& operator=(const CPdfPageRenderer&) = delete;

  // Opens the file; false when it is no readable, unlocked PDF with at least
  // one page.
  bool Open(const std::string& path);
  int PageCount() const;

  // The picture of page index (0-based), RGB32; a null picture when the page
  // has no positive size or does not render.
  QImage Render(int index, EPageFit fit) const;

 private:
  std::unique_ptr<Poppler::Document> m_document;
};
