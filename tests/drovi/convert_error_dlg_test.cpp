/*
 * Runs the conversion error dialog modally, presses its ok button once it is shown, and checks
 * that it is accepted, has the expected title and shows the zero-frame explanation in one of its
 * labels.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include <string>

#include "drovi/pages/movie_record/convert_error_dlg.h"
#include "tests/support/modal_dialog.h"

namespace {

TEST(ConvertErrorDlg, ExplainsTheMissingFramesAndClosesWithOk) {
  CConvertErrorDlg dialog;
  std::string title;
  PressButtonWhenModal("ok", &title);
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_EQ(title, "동영상 변환 에러");
  bool found = false;
  for (const QLabel* label : dialog.findChildren<QLabel*>())
    found = found || label->text().toStdString() ==
                         "영상 프레임이 0입니다. 만약 데이터가 들어오지 못했다면, 해당 동영상은 영상을 필터로 "
                         "얻어오지 못하는 것입니다. 이때는 강의 제작하기에서 동영상을 불러서 변환을 하셔야 합니다.";
  EXPECT_TRUE(found);
}

}  // namespace
