/*
 * Installs a Qt handler for the platform's message box requests. The style's icon bits pick the
 * icon, and its button bits pick Korean OK, Cancel, Yes and No buttons, each tied to its ID
 * answer. The answer of the clicked button is returned after the modal exec.
 */
#include "widgets/qt_message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <vector>

#include "platform/message_box.h"

namespace {

int ShowQtMessageBox(const MessageBoxRequest& request) {
  QMessageBox box(QApplication::activeWindow());
  box.setWindowTitle(QString::fromStdString(request.title));
  box.setText(QString::fromStdString(request.text));
  // The 0xF0 bits hold the icon; any value other than the four listed gives no icon.
  switch (request.style & 0xF0) {
    case MB_ICONSTOP: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  struct Choice { int answer; QMessageBox::ButtonRole role; const char* text; };
  static const Choice kOk{IDOK, QMessageBox::AcceptRole, "확인"};
  static const Choice kCancel{IDCANCEL, QMessageBox::RejectRole, "취소"};
  static const Choice kYes{IDYES, QMessageBox::YesRole, "예"};
  static const Choice kNo{IDNO, QMessageBox::NoRole, "아니요"};
  std::vector<Choice> choices;
  switch (request.style & 0xF) {
    case MB_OKCANCEL: choices = {kOk, kCancel}; break;
    case MB_YESNOCANCEL: choices = {kYes, kNo, kCancel}; break;
    case MB_YESNO: choices = {kYes, kNo}; break;
    // Any other button style, MB_OK included, gets a single OK button.
    default: choices = {kOk}; break;
  }
  std::vector<std::pair<QAbstractButton*, int>> buttons;
  for (const Choice& choice : choices)
    buttons.emplace_back(static_cast<QAbstractButton*>(box.addButton(QString::fromUtf8(choice.text), choice.role)), choice.answer);
  box.exec();
  for (const auto& [button, answer] : buttons)
    if (box.clickedButton() == button) return answer;
  // No listed button was clicked, e.g. the box was closed from its title bar, so the style's
  // default answer is returned.
  return DefaultMessageBoxAnswer(request.style);
}

}  // namespace

void InstallQtMessageBox() { SetMessageBoxHandler(ShowQtMessageBox); }
