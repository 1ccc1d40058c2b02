// The drawing-tool panel, used with the mouse: moving over one of its buttons
// shows that button's help in the balloon, the two narrow buttons show none,
// and a click does nothing beyond that; the scroll bars run 0 … 2048.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QScrollBar>
#include <QTest>

#include "drovitong/panels/tool_panel.h"
#include "tests/support/mouse_events.h"
#include "widgets/balloon_tip.h"

namespace {

// Finds a button by its object name, which is the decimal form of its id; a missing child gives
// null, which the tests stop on with ASSERT_NE instead of dereferencing.
QAbstractButton* PanelButton(CToolPanel& panel, int id) {
  return panel.findChild<QAbstractButton*>(QString::number(id));
}

// Each test gets a fresh panel, sized and shown, so hover and click events land on laid-out,
// visible buttons.
class ToolPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    m_panel.resize(600, 300);
    m_panel.show();
    // Waiting for exposure gives the buttons real geometry before any mouse event; the ASSERT ends
    // the test here rather than letting the hover checks fail for an unrelated reason.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_panel));
  }
  CToolPanel m_panel;
};

TEST_F(ToolPanel, MovingOverAButtonShowsItsHelp) {
  struct Case {
    int id;
    const char* help;
  };
  const Case cases[] = {{1012, "새로운 페이지를 추가 합니다."}, {1017, "원을그립니다."}, {1026, "그림을 설정합니다."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    QAbstractButton* button = PanelButton(m_panel, c.id);
    ASSERT_NE(button, nullptr);
    SendMouseMove(button, button->rect().center());
    EXPECT_TRUE(m_panel.Balloon().isVisible());
    EXPECT_EQ(m_panel.Balloon().Text().toStdString(), c.help);
    // Leaving the button before the next case keeps one button's balloon from carrying over into
    // the check of the next.
    SendMouseLeave(button);
  }
}

TEST_F(ToolPanel, TheNarrowButtonsShowNoHelp) {
  for (int id : {1027, 1028}) {
    SCOPED_TRACE(id);
    QAbstractButton* button = PanelButton(m_panel, id);
    ASSERT_NE(button, nullptr);
    SendMouseMove(button, button->rect().center());
    EXPECT_FALSE(m_panel.Balloon().isVisible());
  }
}

TEST_F(ToolPanel, AClickOnAButtonChangesNothingButTheHelp) {
  QAbstractButton* button = PanelButton(m_panel, 1014);
  ASSERT_NE(button, nullptr);
  SendMouseMove(button, button->rect().center());
  // The panel is grabbed after the hover, so the comparison sees only what the click changes;
  // moving again afterwards brings back the same balloon text that was in the first grab.
  const QImage before = m_panel.grab().toImage();
  QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
  SendMouseMove(button, button->rect().center());
  EXPECT_TRUE(m_panel.isVisible());
  EXPECT_EQ(m_panel.Balloon().Text().toStdString(), "펜을 사용 합니다.");
  EXPECT_EQ(m_panel.grab().toImage(), before) << "the panel looks as before the click";
}

TEST_F(ToolPanel, TheScrollBarsStopAtTheirEnds) {
  for (const char* name : {"1029", "1030"}) {
    SCOPED_TRACE(name);
    auto* bar = m_panel.findChild<QScrollBar*>(QString::fromLatin1(name));
    ASSERT_NE(bar, nullptr);
    bar->setFocus();
    QTest::keyClick(bar, Qt::Key_End);
    // Home and End jump straight to the bar's bounds, so these check the range and not the step
    // sizes.
    EXPECT_EQ(bar->value(), 2048);
    QTest::keyClick(bar, Qt::Key_Home);
    EXPECT_EQ(bar->value(), 0);
  }
}

}  // namespace
