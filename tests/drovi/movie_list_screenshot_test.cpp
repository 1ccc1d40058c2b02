// The movie list page on a real X server, for a person to look at: three of
// the suite's own movies with the transitions 1, 2 and 9, the second clip
// selected and the hover help of "영화추가" in the information line. The
// picture is screenshots/movie_list.png beside the test program; the test
// also checks what a person would look for, and that every drawn text has
// its glyphs in the Korean font.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QTest>

#include <optional>
#include <string>

#include "drovi/editing/source_clip.h"
#include "drovi/editing/transition_names.h"
#include "drovi/pages/movie_list/movie_list_dlg.h"
#include "platform/fonts.h"
#include "platform/user_messages.h"
#include "tests/media/avi_examiner_fixtures.h"
#include "tests/support/event_loop.h"
#include "tests/support/mouse_events.h"
#include "tests/support/screenshot_run.h"
#include "widgets/send_user_message.h"
#include "widgets/skin_state_button.h"

namespace {

constexpr const char* kShotName = "movie_list.png";
const QPoint kPageAt(40, 40);

struct Movie {
  const char* title;
  int width;
  int height;
};
constexpr Movie kMovies[] = {{"바다.avi", 320, 240}, {"산책.avi", 176, 144}, {"가을 풍경.avi", 160, 120}};

// The transition dialog answers with "좌측에서 밀고 오기" (id 9).
class CPageWithDialog : public CMovieListDlg {
 protected:
  std::optional<TransitionChoice> RunTransitionDialog() override {
    return TransitionChoice{9 - static_cast<int>(kFirstGeometricTransition), TransitionDisplayName(9)};
  }
};

bool IsRed(QRgb pixel) { return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60; }
bool IsCyan(QRgb pixel) { return qRed(pixel) < 60 && qGreen(pixel) > 200 && qBlue(pixel) > 200; }
bool IsWhite(QRgb pixel) { return qRed(pixel) > 240 && qGreen(pixel) > 240 && qBlue(pixel) > 240; }

// Pixels darker than grey 96 in a rectangle of the screen.
int DarkPixels(const QImage& screen, const QRect& rect) {
  int dark = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x) dark += qGray(screen.pixel(x, y)) < 96;
  return dark;
}

// What a person looks for on the screen: the list in its frame, the three
// thumbnails in cyan frames, the red frame around the second cell only, the
// badges under the first two, and text in the information line.
bool ShowsThePage(const QImage& screen, std::string* why) {
  if (screen.width() < kPageAt.x() + CMovieListDlg::kWidth || screen.height() < kPageAt.y() + CMovieListDlg::kHeight) {
    *why = "the screen is too small";
    return false;
  }
  const QPoint list = kPageAt + CMovieListDlg::kListAt;
  auto at = [&](int x, int y) { return screen.pixel(list + QPoint(x, y)); };
  if (!IsWhite(at(0, 0)) || !IsWhite(at(176, 336))) {
    *why = "no white frame around the list";
    return false;
  }
  for (int cell = 0; cell < 3; ++cell) {
    const int y = cell * 120;
    if (!IsCyan(at(168, y + 50))) {  // the thumbnail frame's right edge
      *why = "no cyan frame on cell " + std::to_string(cell);
      return false;
    }
    if (IsRed(at(1, y + 60)) != (cell == 1)) {
      *why = "the red frame is not around the second cell alone (cell " + std::to_string(cell) + ")";
      return false;
    }
  }
  for (int cell = 0; cell < 2; ++cell) {
    const QRgb badge = at(12, cell * 120 + 101);
    if (qBlue(badge) <= qRed(badge) || qBlue(badge) < 40) {
      *why = "no badge under cell " + std::to_string(cell);
      return false;
    }
  }
  const QRect information = CMovieListDlg::kInformationRect.translated(kPageAt);
  if (!IsWhite(screen.pixel(information.bottomRight())) || DarkPixels(screen, information) < 100) {
    *why = "no text in the information line";
    return false;
  }
  return true;
}

void ExpectGlyphs(const QFont& font, const std::string& text) {
  EXPECT_TRUE(QFontInfo(font).family().contains(QStringLiteral("Nanum"))) << QFontInfo(font).family().toStdString();
  const QFontMetrics metrics(font);
  for (const char32_t code : QString::fromStdString(text).toUcs4())
    EXPECT_TRUE(metrics.inFontUcs4(code)) << text << ": U+" << std::hex << uint32_t(code);
}

TEST(MovieListScreenshot, ThreeClipsWithTransitionsAndTheSecondSelected) {
  if (CheckedScreenshotRun(kShotName, ShowsThePage)) return;

  CTempDir folder;
  CPageWithDialog page;
  page.move(kPageAt);
  page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  ASSERT_EQ(page.mapToGlobal(QPoint(0, 0)), kPageAt);
  for (const Movie& movie : kMovies) {
    const std::string path = folder.File(movie.title);
    ASSERT_FALSE(WriteRealMovie(path, 2, movie.width, movie.height).empty());
    ASSERT_TRUE(page.AddMovieFile(path, movie.title)) << path;
  }
  // Each clip takes its transition while current, by a click on its cell.
  auto clickCell = [&](int cell) {
    QTest::mouseClick(&page, Qt::LeftButton, {}, CMovieListDlg::kListAt + QPoint(80, cell * 120 + 50));
    ASSERT_EQ(page.List().Current(), cell);
  };
  clickCell(0);
  SendUserMessage(&page, kMsgTransitionClicked, 1);
  clickCell(1);
  SendUserMessage(&page, kMsgTransitionClicked, 2);
  clickCell(2);
  QTest::mouseClick(page.Button(CMovieListDlg::kIdMoreTransitions), Qt::LeftButton);
  ASSERT_EQ(page.List().Clip(2).TransitionId(), 9u);
  clickCell(1);
  SendMouseMove(page.Button(CMovieListDlg::kIdAddMovie), QPoint(10, 10));
  ASSERT_EQ(page.InformationText(), "리스트에 새로운 영화를 추가 합니다.");

  // Every text drawn has its glyphs: titles and transition names in the
  // Korean font, the information line in its own.
  const QFont korean(QString::fromUtf8(KoreanFontFamily()));
  for (int i = 0; i < page.List().Count(); ++i) {
    ExpectGlyphs(korean, page.List().Clip(i).Title());
    ExpectGlyphs(korean, page.List().Clip(i).TransitionName());
  }
  ExpectGlyphs(CMovieListDlg::InformationFont(), page.InformationText());

  std::string why;
  const bool shown = ProcessEventsUntil(
      [&] {
        if (GrabScreen(kShotName).empty()) return false;
        return ShowsThePage(QImage(QString::fromStdString(ScreenshotPath(kShotName))), &why);
      },
      15000);
  EXPECT_TRUE(shown) << why;
}

}  // namespace
