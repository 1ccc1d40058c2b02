/*
 * Tests the load notice dialog: its title, its four label texts, its unchecked check box, and that
 * DontShowAgain reports the tick as 1 only when the dialog was closed by its OK button. RunNotice
 * queues a step with RunWhenModal that ticks the box or not and then clicks OK or rejects. That
 * step ends exec, so the page's value can be read afterwards.
 */
#include "drovi/pages/movie_list/load_notice_dlg.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <string>
#include <vector>

#include "tests/support/modal_steps.h"

namespace {

// Runs the notice, ticking its check box or not, and closes it with OK or
// Escape; gives what the page would store from it.
int RunNotice(bool tick, bool ok) {
  CLoadNoticeDlg notice;
  // The step must be queued before exec, because exec blocks until the dialog closes and only the
  // queued step can close it.
  RunWhenModal([tick, ok](QWidget* dialog) {
    if (tick) dialog->findChild<QCheckBox*>(QStringLiteral("1028"))->setChecked(true);
    if (ok)
      dialog->findChild<QPushButton*>(QStringLiteral("ok"))->click();
    else
      static_cast<QDialog*>(dialog)->reject();
  });
  notice.exec();
  return notice.DontShowAgain();
}

TEST(LoadNoticeDlg, ExplainsWhyTheMovieGoesToRecording) {
  CLoadNoticeDlg notice;
  EXPECT_EQ(notice.windowTitle().toStdString(), "동영상 로드에 대한 안내문");
  std::vector<std::string> texts;
  // The comparison below depends on the order in which findChildren yields the four labels.
  for (const QLabel* label : notice.findChildren<QLabel*>()) texts.push_back(label->text().toStdString());
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "영화 편집하기에서는 영화만들기, 강의 제작하기 에서 만든 컷 들을 엮는 작업을 합니다.",
                       "본 동영상은 Orvanta로 편집된 동영상이 아닙니다.",
                       "영화 만들기에서 해당 동영상을 구간 편집 하거나 또는 영상 전체를 다시 녹화하여 새로운 파일로 "
                       "만드셔서 사용 해야 합니다.",
                       "영화만들기 항목으로 이동 합니다.",
                   }));
  const auto* check = notice.findChild<QCheckBox*>(QStringLiteral("1028"));
  ASSERT_NE(check, nullptr);
  EXPECT_EQ(check->text().toStdString(), "본 메시지를 다시 표시 하지 않음");
  EXPECT_FALSE(check->isChecked());
}

TEST(LoadNoticeDlg, GivesTheCheckBoxOnlyWhenClosedWithOk) {
  EXPECT_EQ(RunNotice(true, true), 1);
  EXPECT_EQ(RunNotice(false, true), 0);
  // Closing with Escape leaves the tick unreported.
  EXPECT_EQ(RunNotice(true, false), 0) << "Escape keeps the setting as it was";
}

}  // namespace
