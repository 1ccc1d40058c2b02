#include "drovitong/drovitong_view.h"

#include <QPainter>

#include "drovitong/timeline/colorref.h"

CDroviTongView::CDroviTongView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("stageView"));
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(320, 240);
}

void CDroviTongView::AddMediaFile(const std::string&, const std::string&) {
  // The stage's add commands place the file; until then nothing is added.
}

void CDroviTongView::DocumentSetUp() {
  m_setUp = true;
  update();
}

TongCommandState CDroviTongView::CommandState() const {
  TongCommandState state;
  state.setUp = m_setUp;
  return state;
}

void CDroviTongView::OnCommand(int) {
  // The stage's commands arrive here; none acts before the stage exists.
}

void CDroviTongView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), FromColorRef(kBackground));
}
