// The recording pages' hover help repaints their help strip when what it
// shows changes, and only then: a page passes every mouse move over it to
// Clear, so an idle pointer over a page must cost no repaint.
#include <gtest/gtest.h>

#include <QPaintEvent>
#include <QTest>
#include <QWidget>

#include <functional>
#include <map>

#include "drovi/pages/recording_page_chrome.h"
#include "drovi/recording/hover_help.h"
#include "widgets/balloon_tip.h"
#include "widgets/skin_hover_button.h"

namespace {

const QRect kStrip(QPoint(6, 80), QPoint(202, 107));
const HoverHelp kHelp{7, "캡션", "설명 한 줄"};

// A page that counts its paints and keeps the last region painted.
class CCountingPage final : public QWidget {
 public:
  int paints = 0;
  QRegion painted;

 protected:
  void paintEvent(QPaintEvent* event) override {
    ++paints;
    painted = event->region();
  }
};

class PageHoverHelpTest : public ::testing::Test {
 protected:
  PageHoverHelpTest() : m_hover(&m_page, kStrip) {
    m_page.resize(220, 120);
    m_control.setParent(&m_page);
    m_control.setGeometry(10, 10, 40, 20);
    m_page.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_page));
    EXPECT_TRUE(QTest::qWaitFor([this] { return m_page.paints > 0; }));
  }

  // Paints the page takes for what step does, after every event it posted.
  int PaintsAfter(const std::function<void()>& step) {
    QCoreApplication::processEvents();
    m_page.paints = 0;
    m_page.painted = QRegion();
    step();
    QCoreApplication::processEvents();
    return m_page.paints;
  }

  CCountingPage m_page;
  QWidget m_control;
  CPageHoverHelp m_hover;
  std::map<int, CSkinHoverButton*> m_buttons;
};

TEST_F(PageHoverHelpTest, AClearWithNothingShowingRepaintsNothing) {
  EXPECT_EQ(PaintsAfter([this] { m_hover.Clear(m_buttons); }), 0);
  EXPECT_EQ(PaintsAfter([this] {
              for (int i = 0; i < 5; ++i) m_hover.Clear(m_buttons);
            }),
            0);
}

TEST_F(PageHoverHelpTest, ShowingAndClearingRepaintTheStripOnly) {
  EXPECT_EQ(PaintsAfter([this] { m_hover.Show(kHelp.id, &m_control, &kHelp); }), 1);
  EXPECT_TRUE(kStrip.contains(m_page.painted.boundingRect()));
  EXPECT_EQ(m_hover.Text().toStdString(), "설명 한 줄");
  EXPECT_TRUE(m_hover.Balloon()->isVisible());
  // The same control again changes nothing.
  EXPECT_EQ(PaintsAfter([this] { m_hover.Show(kHelp.id, &m_control, &kHelp); }), 0);

  EXPECT_EQ(PaintsAfter([this] { m_hover.Clear(m_buttons); }), 1);
  EXPECT_TRUE(kStrip.contains(m_page.painted.boundingRect()));
  EXPECT_TRUE(m_hover.Text().isEmpty());
  EXPECT_FALSE(m_hover.Balloon()->isVisible());
  EXPECT_EQ(m_hover.LastId(), 0);
}

TEST_F(PageHoverHelpTest, AControlWithoutHelpClearsTheTextAndRepaints) {
  m_hover.Show(kHelp.id, &m_control, &kHelp);
  EXPECT_EQ(PaintsAfter([this] { m_hover.Show(8, &m_control, nullptr); }), 1);
  EXPECT_TRUE(m_hover.Text().isEmpty());
  EXPECT_FALSE(m_hover.Balloon()->isVisible());
  EXPECT_EQ(m_hover.LastId(), 8);
}

}  // namespace
