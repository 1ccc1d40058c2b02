/*
 * Sorts drop routes into a picture insert and the page-adding imports, then hands each route to
 * the matching whiteboard method. AddsPages and AddPages list the same five actions, so a new
 * page-adding action has to be added to both.
 */
#include "drovi/pages/whiteboard/board_drop.h"

#include "drovi/pages/whiteboard/whiteboard_dlg.h"

namespace {
bool AddsPages(EDropAction action) {
  switch (action) {
    case EDropAction::kImportHwp:
    case EDropAction::kImportPowerPoint:
    case EDropAction::kImportWord:
    case EDropAction::kImportExcel:
    case EDropAction::kLoadBoard: return true;
    default: return false;
  }
}

void AddPages(CWhiteboardDlg& board, const DropRoute& route) {
  switch (route.action) {
    case EDropAction::kImportHwp: board.ImportHwp(route.path); break;
    case EDropAction::kImportPowerPoint: board.ImportPowerPoint(route.path); break;
    case EDropAction::kImportWord: board.ImportWord(route.path); break;
    case EDropAction::kImportExcel: board.ImportExcel(route.path); break;
    case EDropAction::kLoadBoard: board.LoadBoard(route.path); break;
    default: break;
  }
}
}  // namespace

bool IsBoardDrop(const DropRoute& route) {
  return route.action == EDropAction::kInsertPicture || AddsPages(route.action);
}

bool ApplyBoardDrop(CWhiteboardDlg& board, const DropRoute& route) {
  if (route.action == EDropAction::kInsertPicture) {
    board.InsertPicture(route.path);
    return true;
  }
  if (!AddsPages(route.action)) return false;
  // The page count before the import is the index of the first new page. With 3 pages before and 2
  // added, index 3 (the fourth page) is selected; if nothing was added, the current page stays.
  const int firstNewPage = board.PageCount();
  AddPages(board, route);
  if (board.PageCount() > firstNewPage) board.SelectPage(firstNewPage);
  return true;
}
