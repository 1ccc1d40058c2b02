#pragma once
// The control's single property page, captioned "General"; it carries no
// controls of its own. The page's factory hands it out as an IPlayerControl
// without a dispatch interface.
#include <QWidget>

#include "droviplayer/player_interfaces.h"

class CDroviPlayerPropPage final : public QWidget, public IPlayerControl {
  Q_OBJECT

 public:
  explicit CDroviPlayerPropPage(QWidget* parent);
  ~CDroviPlayerPropPage() override;

  QWidget* Widget() override { return this; }
  IDispatchTarget* Dispatch() override { return nullptr; }
  void Destroy() override;
};
