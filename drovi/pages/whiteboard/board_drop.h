#pragma once
// Puts a file routed to the whiteboard (drop_routing.h) on the board, the
// same way for a drop on the main window and for "영화로드" on the lecture
// page.
#include "drovi/pages/drop_routing.h"

class CWhiteboardDlg;

// A picture goes on the current page, which stays shown. A document or a
// board file adds pages behind the existing ones and the first added page is
// shown; one that added nothing leaves the board as it was. False, and
// nothing done, for a route that is not the board's.
bool ApplyBoardDrop(CWhiteboardDlg& board, const DropRoute& route);

// Whether the route puts its file on the board.
bool IsBoardDrop(const DropRoute& route);
