#pragma once
// The whiteboard's row of tool buttons at y 2: push buttons 30 × 30 (15 wide
// for the colour and width buttons) and the three panel buttons that show the
// pen, highlighter and fill colours. Each push button's click and each panel
// button's release (a user message to the board) become one command id.
#include <QColor>

#include <functional>
#include <map>
#include <span>

class CSkinPanelButton;
class CSkinPushButton;
class QAbstractButton;
class QWidget;

// The board's command ids.
enum EBoardCommand : int {
  kBoardOpen = 1082,
  kBoardSave = 1083,
  kBoardAddPage = 1088,
  kBoardDeletePage = 1089,
  kBoardPen = 1090,
  kBoardHideAllButPictures = 1091,
  kBoardCapture = 1092,
  kBoardBox = 1093,
  kBoardCircle = 1094,
  kBoardHighlighter = 1095,
  kBoardSelect = 1096,
  kBoardDelete = 1097,
  kBoardLine = 1098,
  kBoardFill = 1101,
  kBoardPenColor = 1102,
  kBoardFillColor = 1103,
  kBoardPenWidth = 1104,
  kBoardFont = 1105,
  kBoardLeaveCapture = 1106,
  kBoardText = 1055,
};

class CWhiteboardToolbar {
 public:
  static constexpr int kTop = 2;
  static constexpr int kSide = 30;
  static constexpr int kNarrow = 15;
  // Room beside a caption inside its button.
  static constexpr int kCaptionMargin = 6;

  // Builds the buttons on board; push buttons call command with their id.
  CWhiteboardToolbar(QWidget* board, std::function<void(int)> command);

  QAbstractButton* Button(int id) const;
  CSkinPanelButton* Panel(int id) const;
  // The panel buttons back to their normal picture.
  void ResetPanels();
  void SetPanelColors(const QColor& pen, const QColor& highlighter, const QColor& fill);
  // Capture mode: the buttons that would change the board are disabled, the
  // capture button gives its place to the board button; and back.
  void SetCaptureMode(bool on);
  // The buttons capture mode disables.
  static std::span<const int> CaptureDisabled();

 private:
  std::map<int, QAbstractButton*> m_buttons;
};
