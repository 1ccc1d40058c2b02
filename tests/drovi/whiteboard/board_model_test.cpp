// The board's pages and selection.
#include "drovi/whiteboard/board_model.h"

#include <gtest/gtest.h>

namespace {

// A new model starts with one page, and AddPage appends a page and makes it current (index 2 after
// two adds). SelectPage(7) is out of range, so it keeps the index, yet the scroll still returns to
// (0, 0).
TEST(BoardModel, PagesAreAddedAtTheEndAndSelectedWithinRange) {
  CBoardModel model;
  EXPECT_EQ(model.PageCount(), 1);
  model.AddPage();
  model.AddPage();
  EXPECT_EQ(model.PageCount(), 3);
  EXPECT_EQ(model.CurrentPageIndex(), 2);
  model.SetScroll(30, 40);
  model.SelectPage(7);
  EXPECT_EQ(model.CurrentPageIndex(), 2);
  EXPECT_EQ(model.Scroll(), QPoint(0, 0));
  model.SelectPage(0);
  EXPECT_EQ(&model.CurrentPage(), &model.Page(0));
}

TEST(BoardModel, DeletingPages) {
  CBoardModel model;
  model.AddPage();
  CShapeList& third = model.AddPage();
  {
    auto lock = model.Lock();
    // The selected shape lies on the page about to be deleted, so the deletion must clear the
    // selection and its frame.
    model.Select(model.CurrentPage().AddShape(kShapeBox, 0, 0, CShapeStyle{}));
  }
  model.DeleteCurrentPage();  // the previous page becomes current
  EXPECT_EQ(model.PageCount(), 2);
  EXPECT_EQ(model.CurrentPageIndex(), 1);
  EXPECT_EQ(model.Selected(), nullptr);
  EXPECT_FALSE(model.Frame().Active());

  model.SelectPage(0);
  CShapeList* second = &model.Page(1);
  // Deleting page 0 makes the former Page(1) current. The pointer comparison shows that page is
  // the same object, not a copy.
  model.DeleteCurrentPage();  // the first page: the next one takes its place
  EXPECT_EQ(model.PageCount(), 1);
  EXPECT_EQ(&model.CurrentPage(), second);

  {
    auto lock = model.Lock();
    model.CurrentPage().AddShape(kShapeLine, 0, 0, CShapeStyle{});
  }
  // When only one page remains, deleting it keeps the page and removes its shapes.
  model.DeleteCurrentPage();  // the only page stays, emptied
  EXPECT_EQ(model.PageCount(), 1);
  EXPECT_EQ(model.CurrentPage().Count(), 0u);
  (void)third;
}

TEST(BoardModel, WhileRecordingADeletedPageIsOnlyHidden) {
  CBoardModel model;
  model.AddPage();
  {
    auto lock = model.Lock();
    model.CurrentPage().AddShape(kShapeBox, 0, 0, CShapeStyle{});
  }
  // While recording, a deletion keeps the page count at 2 and only hides the page's shapes.
  model.SetRecording(true);
  model.DeleteCurrentPage();
  EXPECT_EQ(model.PageCount(), 2);
  EXPECT_TRUE(model.CurrentPage().Shapes().front()->Hidden());
}

}  // namespace
