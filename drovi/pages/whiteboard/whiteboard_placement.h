#pragma once
// Where the whiteboard puts things: the file kinds its open button takes, and
// the camera overlay's size and place on the board.
#include <QRect>
#include <QSize>

#include <string>

// What the open button does with a file, by its upper-cased extension.
enum class EBoardOpenKind { kUnknown, kPicture, kWord, kExcel, kPowerPoint, kHwp, kBoard };
// GIF, JPG, BMP pictures; DOC(X), XLS(X), PPT(X), HWP documents; QMR boards.
EBoardOpenKind BoardOpenKindOfPath(const std::string& path);

// The open dialog's filter.
inline constexpr const char* kBoardOpenFilter =
    "ALLFORMAT(*.*)|*.PPT;*.PPTX;*.DOC;*.DOCX;*.XLS;*.XLSX;*.HWP;*.GIF;*.JPG;*.BMP;*.QMR|"
    "Orvanta 파일(*.QMR)|*.QMR|POWER POINT(*.PPT)|*.PPT;*.PPTX|WORD FILE(*.DOC)|*.DOC;*.DOCX|"
    "EXCEL(*.XLS)|*.XLS;*.XLSX|WORD FILE(*.HWP)|*.HWP|GIF(*.GIF)|*.GIF|JPG(*.JPG)|*.JPG|BMP(*BMP)|*.BMP||";

// The overlay's size for size code 0, 1, 2 (160 × 120, 320 × 240, 640 × 480);
// another code counts as 1.
QSize CameraOverlaySize(int sizeCode);
// The overlay's rectangle in the window: position codes 0, 1, 2 put it left,
// centred and right in the board's top row, 3–5 in its middle row, 6–8 in its
// bottom row (halves rounded toward zero). Another code counts as 0.
QRect CameraOverlayPlacement(int boardTop, QSize board, QSize overlay, int positionCode);
