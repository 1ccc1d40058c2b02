// The transition dialog under Qt offscreen with the shipped preview
// pictures: its sixteen names, the choice it gives back, the sweep it plays
// for a choice (every position once, the last one left standing, restarted
// by a new choice), and how it lets go of its pictures and sweep on every
// way out.
#include "drovi/pages/movie_list/transition_dlg.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <cstdlib>
#include <string>
#include <vector>

#include "drovi/editing/transition_names.h"
#include "drovi/editing/transition_stepper.h"
#include "media/dib_image.h"
#include "tests/support/event_loop.h"
#include "tests/support/modal_steps.h"

namespace {

// Requires ORVANTA_SOURCE_DIR to point at the source tree. LoadFile returning 1 is what this test
// treats as a good load; the first file becomes A and the second B.
CTransitionPreviewPictures ShippedPictures() {
  const std::string folder = std::string(std::getenv("ORVANTA_SOURCE_DIR")) + "/resources/software/";
  CDibImage a;
  CDibImage b;
  EXPECT_EQ(a.LoadFile(folder + "frame.jpg"), 1);
  EXPECT_EQ(b.LoadFile(folder + "frame2.jpg"), 1);
  return {a, b};
}

// What the join's stepper builds for id from B to A: the positions and the
// last picture.
struct Sweep {
  int positions = 0;
  QImage last;
};
// B is passed as the stepper's first picture, so the sweep runs from B to A as the dialog's does.
// BuildNext runs until it returns false, and the count and the last picture are then the reference
// the dialog is compared against.
Sweep StepperSweep(const CTransitionPreviewPictures& pictures, uint32_t id) {
  CTransitionStepper stepper(id, kTransitionPreviewWidth, kTransitionPreviewHeight, pictures.B(), pictures.A());
  while (stepper.BuildNext()) {
  }
  return {stepper.Positions(), TransitionPreviewImage(stepper.Picture())};
}

// QImage equality also compares the format, so both sides are converted to RGB888 before they are
// compared.
QImage Rgb(const QImage& image) { return image.convertToFormat(QImage::Format_RGB888); }

// Only the preview rectangle is grabbed, placed at kPreviewAt and sized to the preview.
QImage PreviewOnScreen(CTransitionDlg& dialog) {
  return Rgb(dialog.grab(QRect(CTransitionDlg::kPreviewAt, QSize(kTransitionPreviewWidth, kTransitionPreviewHeight)))
                 .toImage());
}

QPushButton* Button(QWidget* dialog, const char* name) {
  return dialog->findChild<QPushButton*>(QString::fromLatin1(name));
}

class TransitionDlgTest : public ::testing::Test {
 protected:
  // The pictures are loaded once for the whole suite and shared read-only by every test.
  static void SetUpTestSuite() { s_pictures = new CTransitionPreviewPictures(ShippedPictures()); }
  static void TearDownTestSuite() {
    delete s_pictures;
    s_pictures = nullptr;
  }
  static const CTransitionPreviewPictures& Pictures() { return *s_pictures; }

  // Chooses row and waits until its sweep has ended.
  static void ChooseAndWait(CTransitionDlg& dialog, int row) {
    dialog.List()->setCurrentRow(row);
    // This ASSERT is inside a helper, so on failure it leaves only the helper; the failure is
    // still recorded, but the calling test carries on.
    ASSERT_TRUE(ProcessEventsUntil([&] { return !dialog.IsSweeping(); }, 20000)) << row;
  }

  static CTransitionPreviewPictures* s_pictures;
};
CTransitionPreviewPictures* TransitionDlgTest::s_pictures = nullptr;

TEST_F(TransitionDlgTest, ListsTheSixteenNamesInIdOrderWithTheFirstChosen) {
  ASSERT_FALSE(Pictures().IsBlank());
  CTransitionDlg dialog(Pictures());
  EXPECT_EQ(dialog.windowTitle().toStdString(), "전환효과");
  // The list's object name 1131 is how the modal tests below find it.
  ASSERT_EQ(dialog.List()->objectName().toStdString(), "1131");
  const std::vector<std::string> expected = {
      "사각전환 좌 -> 우",  "사각전환 우 -> 좌",  "사각전환 상 -> 하", "사각전환 하 -> 상",
      "중앙에서 수평 펴지기", "중앙에서 수직 펴지기", "좌측에서 밀고 오기", "우측에서 밀고 오기",
      "엇갈려 밀기 좌/우",  "엇갈려 밀기 우/좌",  "위에서 밀고 오기",  "아래에서 밀고 오기",
      "엇갈려 밀기 상/하",  "엇갈려 밀기 하/상",  "중앙에서 확대",     "중앙으로 축소"};
  std::vector<std::string> names;
  for (int row = 0; row < dialog.List()->count(); ++row) names.push_back(dialog.List()->item(row)->text().toStdString());
  EXPECT_EQ(names, expected);
  EXPECT_EQ(dialog.List()->currentRow(), 0);
  EXPECT_EQ(dialog.ChosenIndex(), 0);
  EXPECT_EQ(dialog.ChosenText(), "사각전환 좌 -> 우");
  EXPECT_EQ(Button(&dialog, "ok")->text().toStdString(), "설정");
  EXPECT_EQ(Button(&dialog, "cancel")->text().toStdString(), "취소");
  // The row chosen on opening plays no sweep, so nothing has been shown yet.
  EXPECT_FALSE(dialog.IsSweeping()) << "the first entry plays no preview";
  EXPECT_TRUE(dialog.ShownPicture().isNull());
}

TEST_F(TransitionDlgTest, OkAndCancelGiveTheChoiceWithTheUsualResults) {
  const struct {
    const char* name;
    // Cancel still yields the row that was picked: the choice follows the list whatever the
    // result.
    int row;  // -1: no change
    const char* button;
    int result;
    int index;
    const char* text;
  } cases[] = {
      {"OkWithoutAChange", -1, "ok", QDialog::Accepted, 0, "사각전환 좌 -> 우"},
      {"LastAndOk", 15, "ok", QDialog::Accepted, 15, "중앙으로 축소"},
      {"PushAndCancel", 6, "cancel", QDialog::Rejected, 6, "좌측에서 밀고 오기"},
  };
  for (const auto& c : cases) {
    CTransitionDlg dialog(Pictures());
    RunWhenModal([&c](QWidget* modal) {
      if (c.row >= 0) modal->findChild<QListWidget*>(QStringLiteral("1131"))->setCurrentRow(c.row);
      Button(modal, c.button)->click();
    });
    EXPECT_EQ(dialog.exec(), c.result) << c.name;
    EXPECT_EQ(dialog.ChosenIndex(), c.index) << c.name;
    EXPECT_EQ(dialog.ChosenText(), c.text) << c.name;
  }
}

TEST_F(TransitionDlgTest, AChoicePlaysEveryPositionOfItsSweepOnce) {
  // Each id maps to row id − kFirstGeometricTransition; the later test pairs id 5 with row 2, so
  // id 3 is row 0.
  for (const uint32_t id : {3u, 4u, 9u, 13u, 17u, 18u}) {
    CTransitionDlg dialog(Pictures());
    dialog.show();
    // The first entry plays once chosen again.
    if (id == kFirstGeometricTransition) ChooseAndWait(dialog, 1);
    ChooseAndWait(dialog, static_cast<int>(id - kFirstGeometricTransition));
    const Sweep expected = StepperSweep(Pictures(), id);
    ASSERT_GT(expected.positions, 0);
    EXPECT_EQ(dialog.SweepId(), id);
    EXPECT_EQ(dialog.SweepPositions(), expected.positions) << id;
    EXPECT_EQ(dialog.StepsShown(), expected.positions) << id;
    EXPECT_EQ(dialog.ShownPicture(), expected.last) << id;
    EXPECT_EQ(PreviewOnScreen(dialog), Rgb(expected.last)) << "painted at (5, 5), id " << id;
    // A tick after the sweep has ended must not move past the last position.
    dialog.SweepTick();
    EXPECT_EQ(dialog.StepsShown(), expected.positions) << "a finished sweep stays on its last position";
  }
}

TEST_F(TransitionDlgTest, ASecondChoiceMidSweepRestartsWithTheNewId) {
  CTransitionDlg dialog(Pictures());
  dialog.show();
  dialog.List()->setCurrentRow(2);  // id 5
  // Waiting for five steps makes sure the sweep is partway through when the second choice comes.
  ASSERT_TRUE(ProcessEventsUntil([&] { return dialog.StepsShown() >= 5; }, 20000));
  ASSERT_TRUE(dialog.IsSweeping());
  dialog.List()->setCurrentRow(15);  // id 18
  // The switch happens as soon as the row changes: the new id and a step count of 0 can be seen
  // without running any events.
  EXPECT_EQ(dialog.SweepId(), 18u);
  EXPECT_EQ(dialog.StepsShown(), 0);
  EXPECT_EQ(dialog.ChosenIndex(), 15);
  ASSERT_TRUE(ProcessEventsUntil([&] { return !dialog.IsSweeping(); }, 20000));
  const Sweep expected = StepperSweep(Pictures(), 18);
  EXPECT_EQ(dialog.StepsShown(), expected.positions);
  EXPECT_EQ(dialog.ShownPicture(), expected.last);
}

TEST_F(TransitionDlgTest, EveryWayOutMidSweepStopsItAndLetsThePicturesGo) {
  const struct {
    const char* name;
    void (*leave)(CTransitionDlg&);
    int result;
  } cases[] = {
      {"Ok", [](CTransitionDlg& d) { Button(&d, "ok")->click(); }, QDialog::Accepted},
      {"Cancel", [](CTransitionDlg& d) { Button(&d, "cancel")->click(); }, QDialog::Rejected},
      {"CloseTheWindow", [](CTransitionDlg& d) { d.close(); }, QDialog::Rejected},
      {"Escape", [](CTransitionDlg& d) { QTest::keyClick(d.List(), Qt::Key_Escape); }, QDialog::Rejected},
  };
  for (const auto& c : cases) {
    CTransitionDlg dialog(Pictures());
    dialog.show();
    dialog.List()->setCurrentRow(6);
    // Each exit is taken while the sweep is running, at least three steps in.
    ASSERT_TRUE(ProcessEventsUntil([&] { return dialog.StepsShown() >= 3; }, 20000)) << c.name;
    ASSERT_TRUE(dialog.IsSweeping()) << c.name;
    c.leave(dialog);
    EXPECT_EQ(dialog.result(), c.result) << c.name;
    EXPECT_FALSE(dialog.isVisible()) << c.name;
    EXPECT_FALSE(dialog.IsSweeping()) << c.name;
    EXPECT_FALSE(dialog.HoldsPictures()) << c.name;
    EXPECT_TRUE(dialog.ShownPicture().isNull()) << c.name;
    // A stray tick after the dialog is closed must not advance the step count.
    const int shown = dialog.StepsShown();
    dialog.SweepTick();
    EXPECT_EQ(dialog.StepsShown(), shown) << c.name;
    EXPECT_EQ(dialog.ChosenIndex(), 6) << c.name;
  }
}

TEST_F(TransitionDlgTest, TheParentGoingAwayMidSweepTakesTheDialogWithIt) {
  // Shown beside its parent.
  {
    // Deleting the owner also deletes its child dialog, and the QPointer becomes null.
    auto* owner = new QWidget;
    QPointer<CTransitionDlg> dialog = new CTransitionDlg(Pictures(), owner);
    dialog->show();
    dialog->List()->setCurrentRow(9);
    ASSERT_TRUE(ProcessEventsUntil([&] { return dialog->StepsShown() >= 3; }, 20000));
    delete owner;
    EXPECT_TRUE(dialog.isNull());
    // Lets any events still queued run after the dialog is gone.
    QCoreApplication::processEvents();
  }
  // Run modally, as the page runs it.
  {
    auto* owner = new QWidget;
    QPointer<CTransitionDlg> dialog = new CTransitionDlg(Pictures(), owner);
    RunWhenModal([owner](QWidget* modal) {
      auto* shown = static_cast<CTransitionDlg*>(modal);
      shown->List()->setCurrentRow(12);
      // The owner is deleted from inside the modal run; exec must still return, with Rejected, and
      // the dialog must be gone afterwards.
      ProcessEventsUntil([&] { return shown->StepsShown() >= 3; }, 20000);
      delete owner;
    });
    EXPECT_EQ(dialog->exec(), QDialog::Rejected);
    EXPECT_TRUE(dialog.isNull());
  }
}

TEST_F(TransitionDlgTest, WithoutPicturesThePreviewStaysBlankAndTheChoiceWorks) {
  // Empty preview pictures: choosing a row starts no sweep and leaves the preview area as it was.
  CTransitionDlg dialog{CTransitionPreviewPictures()};
  dialog.show();
  const QImage before = PreviewOnScreen(dialog);
  dialog.List()->setCurrentRow(14);
  EXPECT_FALSE(dialog.IsSweeping());
  EXPECT_EQ(dialog.StepsShown(), 0);
  EXPECT_TRUE(dialog.ShownPicture().isNull());
  EXPECT_EQ(PreviewOnScreen(dialog), before);
  Button(&dialog, "ok")->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.ChosenIndex(), 14);
  EXPECT_EQ(dialog.ChosenText(), "중앙에서 확대");
}

}  // namespace
