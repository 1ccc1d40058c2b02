// The drawing-tool panel: seventeen buttons whose hover shows their help in
// the balloon under the pointer, and scroll bars of 0 … 2048.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QScrollBar>

#include "drovitong/panels/tool_panel.h"
#include "platform/user_messages.h"
#include "widgets/balloon_tip.h"
#include "widgets/send_user_message.h"

namespace {

TEST(ToolPanel, HoveringAButtonShowsItsHelpAndTheNarrowOnesShowNone) {
  CToolPanel panel;
  panel.resize(600, 300);
  panel.show();
  EXPECT_EQ(panel.findChildren<QAbstractButton*>().size(), 17);
  for (const char* name : {"1029", "1030"}) {
    auto* bar = panel.findChild<QScrollBar*>(QString::fromLatin1(name));
    ASSERT_NE(bar, nullptr) << name;
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 2048);
  }
  struct Case {
    int id;
    const char* help;
  };
  const Case cases[] = {{1012, "새로운 페이지를 추가 합니다."}, {1017, "원을그립니다."}, {1026, "그림을 설정합니다."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    SendUserMessage(&panel, kMsgHoverHelp, c.id, 0);
    EXPECT_TRUE(panel.Balloon().isVisible());
    EXPECT_EQ(panel.Balloon().Text().toStdString(), c.help);
  }
  EXPECT_TRUE(CToolPanel::HelpText(1027).isEmpty());
}

}  // namespace
