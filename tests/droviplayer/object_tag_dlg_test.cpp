// The tag dialog on Qt's offscreen platform: the tag on one line in edit
// 201, the note under it, and OK leaving exactly the tag on the clipboard.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <string>

#include "droviplayer/object_tag_dlg.h"
#include "droviplayer/object_tag_text.h"
#include "tests/droviplayer/object_tag_cases.h"
#include "tests/support/isolated_home.h"
#include "tests/support/modal_steps.h"

namespace {

// The page's Src with a query that needs escaping in the tag.
PlayerProperties Page() {
  PlayerProperties p = TagPageProperties();
  // A quote and an ampersand in Src force the edit to show escaped text.
  p.src = "http://host/a.qmv?t=\"1\"&u=2";
  return p;
}

TEST(ObjectTagDlgTest, ShowsTheTagOnOneLineWithItsNote) {
  const CIsolatedHome home;
  CObjectTagDlg dlg(nullptr, Page());
  EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8(".HTML 태크 복사하기"));
  QLineEdit* edit = dlg.findChild<QLineEdit*>(QStringLiteral("edit201"));
  ASSERT_NE(edit, nullptr);
  // The edit holds exactly what ObjectTagText makes, so the escaping and the one-line format are
  // those of that function.
  EXPECT_EQ(edit->text().toStdString(), ObjectTagText(Page()));
  bool noteFound = false;
  for (const QLabel* label : dlg.findChildren<QLabel*>())
    noteFound |= label->text() == QString::fromUtf8("위 코드를 웹 페이지에 복사 하시면 해당 컨텐트를 삽입 할수가 있습니다.");
  EXPECT_TRUE(noteFound);
}

TEST(ObjectTagDlgTest, OkCopiesExactlyTheTagAndCloses) {
  const CIsolatedHome home;
  // Covers both default properties and a page. The clipboard is reset to other text each time, so
  // a copy left from the first pass cannot satisfy the second.
  for (const PlayerProperties& properties : {PlayerProperties{}, Page()}) {
    QApplication::clipboard()->setText(QStringLiteral("before"));
    CObjectTagDlg dlg(nullptr, properties);
    // Queues the click to run once exec's modal loop is running; it must be arranged before exec,
    // which blocks until the dialog closes.
    RunWhenModal([](QWidget* modal) {
      QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);
    });
    EXPECT_EQ(dlg.exec(), QDialog::Accepted);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), ObjectTagText(properties));
    // After OK the whole tag is left selected in the edit.
    EXPECT_EQ(dlg.TagEdit()->selectedText(), dlg.TagEdit()->text());
  }
}

TEST(ObjectTagDlgTest, EscapeClosesWithoutCopying) {
  const CIsolatedHome home;
  QApplication::clipboard()->setText(QStringLiteral("kept"));
  CObjectTagDlg dlg(nullptr, Page());
  RunWhenModal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
  EXPECT_EQ(dlg.exec(), QDialog::Rejected);
  // Rejecting leaves the clipboard with the text it had before.
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept"));
}

}  // namespace
