// The seeds of the board file fuzz target: the writer's own files, one for
// each kind of shape, each read back whole. fuzz/make-corpus runs this test
// with ORVANTA_FUZZ_CORPUS set to write them into the corpus.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/drovi/whiteboard/board_file_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

// A board of two pages, the second holding one shape of the kind.
std::string OneKindBoard(uint32_t kind) {
  CBoardModel model;
  auto lock = model.Lock();
  CShapeList& page = model.AddPage();
  CShapeStyle style;
  style.penColor = 0x2040C0;
  style.penWidth = 3;
  style.fillColor = 0xC0F0F0;
  style.hollow = kind != kShapeBox;
  switch (kind) {
    case kShapeText: page.AddText(10, 10, 200, 60, "한 줄 글", style); break;
    case kShapePicture: PaintGradient(*page.AddBlankPicture(24, 16)); break;
    default: {
      CShape* shape = page.AddShape(kind, 5, 6, style);
      shape->SetRect(5, 6, 90, 70);
      if (kind == kShapePen || kind == kShapeHighlighter) {
        static_cast<CPenShape*>(shape)->AddPoint(40, 50);
        static_cast<CPenShape*>(shape)->AddPoint(80, 20);
      }
      break;
    }
  }
  return BuildBoardFile(model).value();
}

TEST(BoardFileFuzzSeeds, OneBoardForEachKindReadsBackWhole) {
  CTempDir work;
  const char* corpus = std::getenv("ORVANTA_FUZZ_CORPUS");
  const std::string folder =
      (corpus != nullptr && *corpus != '\0' ? std::string(corpus) + "/" : work.Path()) + "board_file_fuzz/";
  std::filesystem::create_directories(folder);
  const char* names[] = {"", "pen", "line", "box", "ellipse", "text", "picture", "highlighter"};
  for (uint32_t kind = kShapePen; kind <= kShapeHighlighter; ++kind) {
    SCOPED_TRACE(names[kind]);
    const std::string bytes = OneKindBoard(kind);
    std::vector<std::unique_ptr<CShapeList>> pages;
    ASSERT_EQ(ReadBoardBytes(bytes, pages), EBoardFileRead::kRead);
    ASSERT_EQ(pages.size(), 2u);
    ASSERT_EQ(pages[1]->Count(), 1u);
    EXPECT_EQ(pages[1]->Shapes()[0]->Kind(), kind);
    WriteFileBytes(folder + names[kind] + ".qmr", bytes);
  }
}

}  // namespace
