#pragma once
// CInputStringDlg: asks for the text of a new text shape on the whiteboard:
// one multi-line edit and "확인".
#include <QDialog>

#include <optional>
#include <string>

class QPlainTextEdit;

class CInputStringDlg : public QDialog {
 public:
  explicit CInputStringDlg(QWidget* parent = nullptr);
  std::string Text() const;

  // Runs the dialog; the text on "확인", nothing when it is closed.
  static std::optional<std::string> Ask(QWidget* parent);

 private:
  QPlainTextEdit* m_edit;
};
