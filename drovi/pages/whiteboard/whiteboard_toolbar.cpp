/*
 * Lays the whiteboard's buttons out left to right from kPlaces and keeps each one in an id map.
 * Captioned places become push buttons that pass their id to the command callback, and the other
 * places become panel buttons loaded with four consecutive pictures and a swatch rectangle. A
 * hidden board button is stacked on the capture button's geometry. Button, Panel, ResetPanels,
 * SetPanelColors and SetCaptureMode all look up that map, and capture mode swaps which of the two
 * stacked buttons is visible.
 */
#include "drovi/pages/whiteboard/whiteboard_toolbar.h"

#include <QFontMetrics>

#include <algorithm>

#include "widgets/korean_ui_font.h"
#include "widgets/skin_panel_button.h"
#include "widgets/skin_push_button.h"
#include "widgets/skin_table.h"

namespace {

// The width is the least a button gets; a captioned button can grow wider.
struct ToolPlace {
  int id;
  const char* caption;  // nullptr for a panel button
  int width;
};

// Left to right; the board button shares the capture button's place.
constexpr ToolPlace kPlaces[] = {
    {kBoardOpen, "열기", CWhiteboardToolbar::kSide},
    {kBoardSave, "저장", CWhiteboardToolbar::kSide},
    {kBoardAddPage, "페이지", CWhiteboardToolbar::kSide},
    {kBoardDeletePage, "페이지삭제", CWhiteboardToolbar::kSide},
    {kBoardPen, nullptr, CWhiteboardToolbar::kSide},
    {kBoardHighlighter, nullptr, CWhiteboardToolbar::kSide},
    {kBoardLine, "라인", CWhiteboardToolbar::kSide},
    {kBoardBox, "박스", CWhiteboardToolbar::kSide},
    {kBoardCircle, "원", CWhiteboardToolbar::kSide},
    {kBoardText, "문자", CWhiteboardToolbar::kSide},
    {kBoardFill, nullptr, CWhiteboardToolbar::kSide},
    {kBoardPenColor, "펜색", CWhiteboardToolbar::kNarrow},
    {kBoardFillColor, "영역색", CWhiteboardToolbar::kNarrow},
    {kBoardPenWidth, "펜굵기", CWhiteboardToolbar::kNarrow},
    {kBoardFont, "폰트", CWhiteboardToolbar::kSide},
    {kBoardSelect, "선택", CWhiteboardToolbar::kSide},
    {kBoardDelete, "삭제", CWhiteboardToolbar::kSide},
    {kBoardHideAllButPictures, "그림외삭제", CWhiteboardToolbar::kSide},
    {kBoardCapture, "캡처", CWhiteboardToolbar::kSide},
};

// The first of each panel button's four pictures (normal, pressed, hover,
// disabled).
int PanelPictures(int id) {
  // The pen and highlighter have their own first picture; any other id, which in kPlaces is only
  // the fill button, falls to the default.
  switch (id) {
    case kBoardPen: return 870;
    case kBoardHighlighter: return 874;
    default: return 878;
  }
}

}  // namespace

CWhiteboardToolbar::CWhiteboardToolbar(QWidget* board, std::function<void(int)> command) {
  QFont font = KoreanUiFont();
  font.setPixelSize(9);
  const QFontMetrics metrics(font);
  int x = 0;
  for (const ToolPlace& place : kPlaces) {
    QAbstractButton* button = nullptr;
    // The caption decides the kind of button. Panel buttons get no connection to command here.
    if (place.caption) {
      auto* push = new CSkinPushButton(place.id, QString::fromUtf8(place.caption), board);
      push->setFont(font);
      push->setFocusPolicy(Qt::NoFocus);
      // The lambda copies command and the id, so each button keeps its own id after the loop moves
      // on.
      QObject::connect(push, &QAbstractButton::clicked, board, [command, id = place.id] { command(id); });
      button = push;
    } else {
      auto* panel = new CSkinPanelButton(place.id, board);
      const int first = PanelPictures(place.id);
      panel->LoadBitmaps(board, first, first + 1, first + 2, first + 3);
      panel->SetSwatchRect(kPanelWellLeft, kPanelWellTop, kPanelWellRight, kPanelWellBottom);
      button = panel;
    }
    // A caption is never clipped: its button is as wide as it needs.
    const int width =
        place.caption ? std::max(place.width, metrics.horizontalAdvance(QString::fromUtf8(place.caption)) + kCaptionMargin)
                      : place.width;
    button->setGeometry(x, kTop, width, kSide);
    m_buttons[place.id] = button;
    // Buttons touch with no gaps, so one widened caption shifts every later button right.
    x += width;
  }
  auto* leave = new CSkinPushButton(kBoardLeaveCapture, QString::fromUtf8("보드"), board);
  leave->setFont(font);
  leave->setFocusPolicy(Qt::NoFocus);
  // This must run after the loop has placed the capture button. The board button stays hidden
  // until SetCaptureMode(true).
  leave->setGeometry(m_buttons[kBoardCapture]->geometry());
  leave->hide();
  QObject::connect(leave, &QAbstractButton::clicked, board, [command] { command(kBoardLeaveCapture); });
  m_buttons[kBoardLeaveCapture] = leave;
}

QAbstractButton* CWhiteboardToolbar::Button(int id) const {
  const auto found = m_buttons.find(id);
  // An id that was never built gives nullptr.
  return found == m_buttons.end() ? nullptr : found->second;
}

// dynamic_cast gives null for a push button as well as for an unknown id.
CSkinPanelButton* CWhiteboardToolbar::Panel(int id) const { return dynamic_cast<CSkinPanelButton*>(Button(id)); }

void CWhiteboardToolbar::ResetPanels() {
  for (const int id : {kBoardPen, kBoardHighlighter, kBoardFill}) Panel(id)->SetSelected(false);
}

void CWhiteboardToolbar::SetPanelColors(const QColor& pen, const QColor& highlighter, const QColor& fill) {
  Panel(kBoardPen)->SetColor(pen);
  Panel(kBoardHighlighter)->SetColor(highlighter);
  Panel(kBoardFill)->SetColor(fill);
}

std::span<const int> CWhiteboardToolbar::CaptureDisabled() {
  static constexpr int kDisabled[] = {
      kBoardOpen,   kBoardSave,   kBoardAddPage, kBoardDeletePage, kBoardPen,      kBoardHideAllButPictures,
      kBoardBox,    kBoardCircle, kBoardHighlighter, kBoardSelect, kBoardDelete,   kBoardLine,
      kBoardPenColor, kBoardFillColor, kBoardPenWidth, kBoardFont, kBoardText};
  // The array is static, so the returned span stays valid after the call.
  return kDisabled;
}

void CWhiteboardToolbar::SetCaptureMode(bool on) {
  // The fill button and the capture button are not in the list, so they stay enabled; the capture
  // button is hidden instead.
  for (const int id : CaptureDisabled()) m_buttons[id]->setEnabled(!on);
  m_buttons[kBoardCapture]->setVisible(!on);
  m_buttons[kBoardLeaveCapture]->setVisible(on);
}
