#include "droviplayer/drovi_player_ctrl.h"

CDroviPlayerCtrl::CDroviPlayerCtrl(QWidget* parent, const IPropertyBag& bag, IControlSite* site)
    : QWidget(parent),
      m_properties(ReadPlayerProperties(bag)),
      m_site(site),
      m_dispatch(static_cast<IDroviPlayerMethods&>(*this)) {
  setFixedSize(static_cast<int>(m_properties.width),
               static_cast<int>(m_properties.height) + kBarHeight);
}

CDroviPlayerCtrl::~CDroviPlayerCtrl() = default;

void CDroviPlayerCtrl::Destroy() { delete this; }
