#pragma once
// ".HTML 태크 복사하기": shows the OBJECT tag that places this movie in a web
// page, on one line, and copies it to the clipboard with OK. The tag is made
// from the properties as the page set them (with Protect 1, the protection
// page's address, never the movie's own).
#include <QDialog>

#include "droviplayer/player_properties.h"

class QLineEdit;

class CObjectTagDlg final : public QDialog {
  Q_OBJECT

 public:
  CObjectTagDlg(QWidget* parent, const PlayerProperties& properties);
  ~CObjectTagDlg() override;

  QLineEdit* TagEdit() const { return m_edit; }

 private:
  // Selects the whole tag, copies it to the clipboard and closes.
  void OnOk();

  QLineEdit* m_edit;
};
