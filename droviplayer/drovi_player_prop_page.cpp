/*
 * Builds the property page: a bare widget titled with the identity caption that deletes itself on
 * Destroy.
 */
#include "droviplayer/drovi_player_prop_page.h"

#include "droviplayer/player_identity.h"

CDroviPlayerPropPage::CDroviPlayerPropPage(QWidget* parent) : QWidget(parent) {
  setWindowTitle(QString::fromUtf8(player_identity::kPageCaption));
}

CDroviPlayerPropPage::~CDroviPlayerPropPage() = default;

void CDroviPlayerPropPage::Destroy() { delete this; }
