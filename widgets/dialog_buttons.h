#pragma once
// The Korean OK (and Cancel) buttons at the foot of the suite's dialogs:
// "확인" (object name "ok", the default button) accepts, "취소" (object name
// "cancel") rejects.
class QBoxLayout;
class QDialog;

enum class EDialogButtons { kOk, kOkCancel };

void AddDialogButtons(QDialog* dialog, QBoxLayout* layout, EDialogButtons buttons = EDialogButtons::kOkCancel);
