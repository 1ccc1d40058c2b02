// The board file reader on arbitrary bytes, read from memory into a fresh
// board. A file it accepts is saved and read again: the same pages with the
// same shapes come back (pictures by their size, since a second JPEG
// encoding changes their bytes).
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "drovi/whiteboard/board_file.h"
#include "drovi/whiteboard/picture_shape.h"
#include "media/byte_io.h"

namespace {

// Every field of a shape's record, or a picture's rectangle and size.
std::vector<uint8_t> Describe(CShape& shape) {
  if (shape.Kind() == kShapePicture) {
    const CDibImage& image = static_cast<CPictureShape&>(shape).Image();
    const CShapeRect r = shape.Rect();
    const int32_t fields[] = {static_cast<int32_t>(shape.Id()), r.left, r.top, r.right, r.bottom,
                              image.Width(), image.Height()};
    const auto* bytes = reinterpret_cast<const uint8_t*>(fields);
    return std::vector<uint8_t>(bytes, bytes + sizeof fields);
  }
  const uint32_t size = shape.RecordSize();
  const uint8_t* record = shape.BuildRecord();
  std::vector<uint8_t> bytes(record, record + size);
  shape.FreeRecord();
  return bytes;
}

std::vector<std::vector<uint8_t>> DescribePage(CShapeList& page) {
  std::vector<std::vector<uint8_t>> shapes;
  for (const auto& shape : page.Shapes()) shapes.push_back(Describe(*shape));
  return shapes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::unique_ptr<CShapeList>> pages;
  CMemoryByteReader in(data, size);
  if (ReadBoardFile(in, pages) != EBoardFileRead::kRead) {
    if (!pages.empty()) std::abort();  // a failed read hands out no pages
    return 0;
  }
  const size_t count = pages.size();
  CBoardModel board;
  board.AppendPages(std::move(pages));
  if (static_cast<size_t>(board.PageCount()) != 1 + count) std::abort();

  const std::optional<std::string> saved = BuildBoardFile(board);
  if (!saved) std::abort();
  std::vector<std::unique_ptr<CShapeList>> again;
  CMemoryByteReader savedIn(saved->data(), saved->size());
  if (ReadBoardFile(savedIn, again) != EBoardFileRead::kRead) std::abort();
  if (again.size() != 1 + count) std::abort();
  auto lock = board.Lock();
  for (size_t i = 0; i < again.size(); ++i)
    if (DescribePage(*again[i]) != DescribePage(board.Page(static_cast<int>(i)))) std::abort();
  return 0;
}
