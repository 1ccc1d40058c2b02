#pragma once
// The web movie player control a page's OBJECT tag makes: a widget of the
// movie's width and its height plus the 12-pixel bar, with the script methods
// behind its dispatch interface.
#include <QWidget>

#include "droviplayer/player_dispatch.h"
#include "droviplayer/player_interfaces.h"
#include "droviplayer/player_properties.h"

class CDroviPlayerCtrl final : public QWidget, public IPlayerControl, private IDroviPlayerMethods {
  Q_OBJECT

 public:
  // The height of the bar below the picture.
  static constexpr int kBarHeight = 12;

  CDroviPlayerCtrl(QWidget* parent, const IPropertyBag& bag, IControlSite* site);
  ~CDroviPlayerCtrl() override;

  const PlayerProperties& Properties() const { return m_properties; }

  // IPlayerControl
  QWidget* Widget() override { return this; }
  IDispatchTarget* Dispatch() override { return &m_dispatch; }
  void Destroy() override;

 private:
  // Without a player every method does nothing and returns 0.
  long GetTakeTotal() override { return 0; }
  void Play() override {}
  void Pause() override {}
  void SetPos(long) override {}
  long GetTotalTime() override { return 0; }
  long GetCurrentPos() override { return 0; }
  void FullScreen() override {}
  void ShowSubNail() override {}
  void SoundOff() override {}
  void SoundOn() override {}

  PlayerProperties m_properties;
  IControlSite* m_site;
  CPlayerDispatch m_dispatch;
};
