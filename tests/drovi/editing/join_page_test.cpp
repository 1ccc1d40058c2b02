// The join and the conversion through the movie list page under Qt
// offscreen: the save dialog, the join notice and its setting, the progress
// window, the end message, the reasons of failures (never the end message),
// a cancel that keeps the page locked until the job's thread has ended, and
// the conversion behind the cut / resize dialog's hook.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "drovi/app/drovi_app.h"
#include "drovi/editing/convert_job.h"
#include "drovi/editing/join_job.h"
#include "drovi/pages/movie_list/join_notice_dlg.h"
#include "drovi/pages/movie_list/join_progress_dlg.h"
#include "drovi/pages/movie_list/movie_list_dlg.h"
#include "drovi/pages/movie_list/movie_list_jobs.h"
#include "media/avi_examiner.h"
#include "tests/drovi/editing/gated_compressor.h"
#include "tests/drovi/editing/join_test_movies.h"
#include "tests/support/avi_chunk_list.h"
#include "tests/support/event_loop.h"
#include "tests/support/file_dialog_recorder.h"
#include "tests/support/isolated_home.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/modal_steps.h"
#include "tests/support/temp_dir.h"
#include "widgets/skin_button_states.h"
#include "widgets/skin_state_button.h"

namespace {

// The page with the cut / resize dialog answered by the test.
class CJobPage : public CMovieListDlg {
 public:
  std::optional<ConvertOptions> cutResize;
  int cutResizeDialogs = 0;

 protected:
  std::optional<ConvertOptions> RunCutResizeDialog(const CSourceClip&) override {
    ++cutResizeDialogs;
    return cutResize;
  }
};

// Answers every modal dialog while it lives: records its title, ticks its
// check box 1028 when asked, and closes it with OK.
class CModalAnswers {
 public:
  explicit CModalAnswers(bool tick) {
    QObject::connect(&m_timer, &QTimer::timeout, [this, tick] {
      auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (modal == nullptr) return;
      titles.push_back(modal->windowTitle().toStdString());
      if (auto* check = modal->findChild<QCheckBox*>(QStringLiteral("1028")); check != nullptr && tick)
        check->setChecked(true);
      modal->accept();
    });
    m_timer.start(20);
  }
  std::vector<std::string> titles;

 private:
  QTimer m_timer;
};

class JoinPageThreads : public ::testing::Test {
 protected:
  JoinPageThreads() {
    m_home.WriteUserStore("[Software\\drovi]\ndata=" + m_home.Root() + "data\nsoftware=" + m_home.Root() +
                          "software/\n");
    m_app.LoadFolderSettings();
    m_page.show();
  }
  // Writes a movie and adds it to the list.
  std::string AddMovie(const std::string& name, const OwnMovie& movie) {
    const std::string path = m_movies.File(name);
    EXPECT_TRUE(WriteOwnMovie(path, movie));
    EXPECT_TRUE(m_page.AddMovieFile(path, name)) << path;
    return path;
  }
  void Click(int id) { QTest::mouseClick(m_page.Button(id), Qt::LeftButton); }
  // Clicks join with the save dialog answered by path; waits for the end.
  void JoinInto(const std::string& path) {
    m_fileDialogs.AddAnswer(path);
    Click(CMovieListDlg::kIdJoin);
    ASSERT_TRUE(ProcessEventsUntil([&] { return !m_page.IsJobRunning(); }, 120000));
  }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const MessageBoxRequest& box : m_boxes.Boxes()) texts.push_back(box.text);
    return texts;
  }
  std::string Output(const std::string& name = "joined.avi") const { return m_outputs.File(name); }

  CIsolatedHome m_home;
  CTempDir m_movies;
  CTempDir m_outputs;
  CMessageBoxRecorder m_boxes;
  CFileDialogRecorder m_fileDialogs;
  CDroviApp m_app;
  CJobPage m_page;
};

}  // namespace

TEST(JoinNoticeDlg, TellsWhyTheRatesMatter) {
  CJoinNoticeDlg notice;
  EXPECT_EQ(notice.windowTitle().toStdString(), "묶어 내기 알림");
  std::vector<std::string> texts;
  for (const QLabel* label : notice.findChildren<QLabel*>()) texts.push_back(label->text().toStdString());
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "묶어 내고자 하는 동영상 파일의 초당 샘플수가 틀립니다. 이럴 경우 음성과 영상의 동기가 맞지 "
                       "않을 수 있습니다.",
                       "음성 동기를 맞추기 위해서는 Orvanta 통을 이용하시면 됩니다.",
                       "음성 동기 없이 단순 묶음 작업을 한 후 오디오를 결합 하고자 할경우 큰 문제는 없습니다.",
                   }));
  const auto* check = notice.findChild<QCheckBox*>(QStringLiteral("1028"));
  ASSERT_NE(check, nullptr);
  EXPECT_EQ(check->text().toStdString(), "다음부터 이 메시지 표시 하지 않음");
  EXPECT_FALSE(check->isChecked());
  // Escape keeps the setting as it was.
  RunWhenModal([](QWidget* dialog) {
    dialog->findChild<QCheckBox*>(QStringLiteral("1028"))->setChecked(true);
    static_cast<QDialog*>(dialog)->reject();
  });
  notice.exec();
  EXPECT_EQ(notice.DontShowAgain(), 0);
}

TEST(JoinProgressDlg, LayoutOfTheStrip) {
  const JoinProgressLayout layout = ComputeJoinProgressLayout(640, 480, QSize(1280, 1024));
  EXPECT_EQ(layout.client, QSize(640, 510));
  EXPECT_EQ(layout.picture, QRect(0, 0, 640, 480));
  EXPECT_EQ(layout.strip, QRect(0, 480, 640, 30));
  EXPECT_EQ(layout.track, QRect(QPoint(10, 483), QPoint(599, 487)));
  EXPECT_EQ(layout.textArea, QRect(QPoint(10, 490), QPoint(599, 507)));
  EXPECT_EQ(layout.message, QRect(QPoint(15, 494), QPoint(469, 506)));
  EXPECT_EQ(layout.cancel, QPoint(610, 480));
  // The blue bar from x = 11 over (W - 50) x done / total.
  EXPECT_EQ(layout.Bar(0, 100), QRect());
  EXPECT_EQ(layout.Bar(50, 100), QRect(11, 484, 295, 3));
  EXPECT_EQ(layout.Bar(100, 100), QRect(11, 484, 590, 3));
  EXPECT_EQ(layout.Bar(150, 100).width(), 590);
  EXPECT_EQ(CJoinProgressDlg::CounterText(42, 1234), "00000042/00001234");

  // A frame larger than the screen is scaled down: Cancel stays on it.
  const QSize screen(1024, 768);
  const JoinProgressLayout large = ComputeJoinProgressLayout(1920, 1080, screen);
  EXPECT_LE(large.client.width(), screen.width());
  EXPECT_LE(large.client.height(), screen.height());
  EXPECT_EQ(large.picture.width() * 1080 / 1920, large.picture.height());
  EXPECT_EQ(large.cancel.x() + 30, large.client.width());
  EXPECT_EQ(large.cancel.y() + 30, large.client.height());
  // A narrow frame keeps room for the message and the counter.
  const JoinProgressLayout narrow = ComputeJoinProgressLayout(160, 120, screen);
  EXPECT_EQ(narrow.client, QSize(CJoinProgressDlg::kMinimumWidth, 150));
  EXPECT_EQ(narrow.picture, QRect(100, 0, 160, 120));
  EXPECT_GT(narrow.message.width(), 100);
}

TEST_F(JoinPageThreads, JoinsIntoTheChosenFileAndSaysSo) {
  AddMovie("a.avi", {25, 160, 120, 6});
  AddMovie("b.avi", {25, 160, 120, 5, true, 50});
  m_page.List().Clip(0).SetTransitionId(2);
  JoinInto(Output());
  ASSERT_EQ(m_fileDialogs.Requests().size(), 1u);
  const FileDialogRequest request = m_fileDialogs.Requests()[0];
  EXPECT_TRUE(request.save);
  EXPECT_EQ(request.filter, "AVI file (*.avi)|*.avi|");
  EXPECT_EQ(request.fileName, "noname");
  EXPECT_EQ(request.defaultExtension, "avi");
  EXPECT_EQ(request.folder, m_app.Folders().avidata);
  ASSERT_EQ(m_boxes.Boxes().size(), 1u);
  EXPECT_EQ(m_boxes.Boxes()[0].text, "묶어 내기가 끝났습니다.");
  EXPECT_EQ(m_boxes.Boxes()[0].title, "묶어내기");
  // The window showed the job to its end and is hidden again.
  CJoinProgressDlg* progress = m_page.Jobs().ProgressDialog();
  EXPECT_FALSE(progress->isVisible());
  EXPECT_EQ(progress->windowTitle().toStdString(), "묶어 내보내기:" + Output());
  EXPECT_GT(progress->Shown().total, 0);
  EXPECT_EQ(progress->Shown().done, progress->Shown().total);
  EXPECT_FALSE(progress->Shown().frame.isNull());
  EXPECT_EQ(m_page.Jobs().Job(), nullptr);
  EXPECT_EQ(m_page.Button(CMovieListDlg::kIdJoin)->State(), kSkinNormal);
  // The joined movie is one of the suite's own and joins the list.
  EXPECT_TRUE(ReadAviChunkList(ReadFileBytes(Output())).complete);
  EXPECT_TRUE(m_page.AddMovieFile(Output(), "joined.avi"));
  EXPECT_EQ(m_page.List().Count(), 3);

  // Cancelling the save dialog starts nothing.
  m_fileDialogs.AddAnswer(std::nullopt);
  Click(CMovieListDlg::kIdJoin);
  EXPECT_FALSE(m_page.IsJobRunning());
  EXPECT_EQ(m_boxes.Boxes().size(), 1u);
}

TEST_F(JoinPageThreads, TheJoinNoticeShowsOnlyWhileTheSettingIsOne) {
  struct Case {
    const char* name;
    int setting;
    bool ratesDiffer;
    bool tick;
    bool shown;
    int settingAfter;
  };
  const Case cases[] = {
      {"ticked: not again", 1, true, true, true, 0},
      {"left clear: again", 1, true, false, true, 1},
      {"setting 0", 0, true, false, false, 0},
      {"same rates", 1, false, false, false, 1},
  };
  AddMovie("a.avi", {25, 160, 120, 6});
  AddMovie("b.avi", {25, 160, 120, 4});
  AddMovie("c.avi", {30, 160, 120, 4});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The 30-a-second clip is last; it goes for the same rates.
    if (!c.ratesDiffer) {
      QTest::mouseClick(&m_page, Qt::LeftButton, {}, CMovieListDlg::kListAt + QPoint(80, 2 * 120 + 50));
      ASSERT_EQ(m_page.List().Current(), 2);
      Click(CMovieListDlg::kIdRemove);
      ASSERT_EQ(m_page.List().Count(), 2);
    }
    m_app.SetJoinNotice(c.setting);
    CModalAnswers answers(c.tick);
    JoinInto(Output(std::string(c.name) + ".avi"));
    EXPECT_EQ(answers.titles, c.shown ? std::vector<std::string>{"묶어 내기 알림"} : std::vector<std::string>{});
    EXPECT_EQ(m_app.JoinNotice(), c.settingAfter);
    EXPECT_EQ(BoxTexts().back(), "묶어 내기가 끝났습니다.");
  }
}

TEST_F(JoinPageThreads, FailuresShowTheReasonNeverTheEndMessage) {
  const std::string first = AddMovie("a.avi", {25, 160, 120, 6});
  const std::string second = AddMovie("b.avi", {25, 160, 120, 4});
  struct Case {
    const char* name;
    std::string output;
    bool noAc3;
    bool deleteClip;
    std::string reason;
  };
  const Case cases[] = {
      {"unwritable output", m_outputs.File("none/joined.avi"), false, false, "동영상 파일을 만들 수 없습니다."},
      {"no AC-3", Output("x.avi"), true, false, CAviWriter::kAc3MissingText},
      {"output is a clip", first, false, false, CEditingJob::kOutputIsClipText},
      {"a clip deleted after it was added", Output("y.avi"), false, true, CEditingJob::kClipMissingText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AviCodecSet codecs = InstalledAviCodecs();
    if (c.noAc3) codecs.makeAudioEncoder = nullptr;
    m_page.Jobs().SetCodecs(codecs);
    if (c.deleteClip) std::filesystem::remove(second);
    // The save dialog asks before it replaces a file: yes.
    const bool replaces = std::filesystem::exists(c.output);
    if (replaces) m_boxes.AddAnswer(IDYES);
    const size_t before = m_boxes.Boxes().size();
    JoinInto(c.output);
    const std::vector<std::string> texts = BoxTexts();
    ASSERT_EQ(texts.size(), before + (replaces ? 2 : 1));
    EXPECT_EQ(texts.back().rfind(c.reason, 0), 0u) << texts.back();
    EXPECT_TRUE(ReadAviChunkList(ReadFileBytes(first)).complete) << "a clip was written";
    EXPECT_EQ(m_page.Button(CMovieListDlg::kIdJoin)->State(), kSkinNormal);
  }
  for (const std::string& text : BoxTexts()) EXPECT_NE(text, "묶어 내기가 끝났습니다.");
}

TEST_F(JoinPageThreads, ConvertsWithTheCutResizeDialogsOptions) {
  AddMovie("a.avi", {25, 160, 120, 8});
  // Cancelled: nothing happens.
  Click(CMovieListDlg::kIdConvert);
  EXPECT_EQ(m_page.cutResizeDialogs, 1);
  EXPECT_FALSE(m_page.IsJobRunning());
  ConvertOptions options;
  options.width = 80;
  options.height = 60;
  options.cut = true;
  options.startSeconds = 0.5;
  options.endSeconds = 1.5;
  options.outputPath = Output("converted.avi");
  m_page.cutResize = options;
  Click(CMovieListDlg::kIdConvert);
  ASSERT_TRUE(ProcessEventsUntil([&] { return !m_page.IsJobRunning(); }, 60000));
  ASSERT_EQ(m_boxes.Boxes().size(), 1u);
  EXPECT_EQ(m_boxes.Boxes()[0].text, "영상변환이 끝났습니다.");
  EXPECT_EQ(m_boxes.Boxes()[0].title, "영상변환");
  EXPECT_EQ(m_page.Jobs().ProgressDialog()->windowTitle().toStdString(), "영상변환:" + options.outputPath);
  const AviChunkList converted = ReadAviChunkList(ReadFileBytes(options.outputPath));
  ASSERT_TRUE(converted.complete);
  EXPECT_EQ(converted.FramesPerBlock().size(), 5u);  // blocks 2 to 6
}

TEST_F(JoinPageThreads, CancelKeepsThePageLockedUntilTheThreadHasEnded) {
  AddMovie("a.avi", {25, 160, 120, 8});
  AddMovie("b.avi", {25, 160, 120, 8, true, 40});
  m_page.List().Clip(0).SetTransitionId(2);
  // The job stops at the transition's sixth frame until let go.
  auto gate = std::make_shared<CompressorGate>();
  AviCodecSet codecs = InstalledAviCodecs();
  codecs.makeVideoCompressor = [gate] { return std::unique_ptr<IAviVideoCompressor>(new CGatedCompressor(gate, 5)); };
  m_page.Jobs().SetCodecs(codecs);
  m_fileDialogs.AddAnswer(Output());
  Click(CMovieListDlg::kIdJoin);
  ASSERT_TRUE(m_page.IsJobRunning());
  ASSERT_TRUE(WaitFor([&] { return gate->Reached(); }, std::chrono::seconds(60), "the job in the transition"));
  CJoinProgressDlg* progress = m_page.Jobs().ProgressDialog();
  ASSERT_TRUE(progress->isVisible());
  QTest::mouseClick(progress->CancelButton(), Qt::LeftButton);
  EXPECT_EQ(progress->CancelButton()->State(), kSkinDisabled);
  // Asked to end, the job still holds the clips: the page stays locked and
  // refuses what would touch them.
  QCoreApplication::processEvents();
  EXPECT_TRUE(m_page.IsJobRunning());
  EXPECT_NE(m_page.Jobs().Job(), nullptr);
  EXPECT_FALSE(m_page.AddMovieFile(m_movies.File("a.avi"), "again"));
  QTest::mouseClick(m_page.Button(CMovieListDlg::kIdRemove), Qt::LeftButton);
  EXPECT_EQ(m_page.List().Count(), 2);
  EXPECT_TRUE(m_boxes.Boxes().empty());
  gate->Open();
  // Under a watchdog: the page unlocks only once the thread has been joined.
  ASSERT_TRUE(ProcessEventsUntil(
      [&] {
        if (m_page.IsJobRunning()) return false;
        EXPECT_EQ(m_page.Jobs().Job(), nullptr) << "unlocked before the job's thread was joined";
        return true;
      },
      60000));
  ASSERT_EQ(BoxTexts(), std::vector<std::string>{"묶어 내기가 끝났습니다."});
  // A closed file with idx1 that the suite takes for its own.
  const AviChunkList joined = ReadAviChunkList(ReadFileBytes(Output()));
  EXPECT_TRUE(joined.complete);
  CAviInspector inspector;
  EXPECT_TRUE(inspector.OpenOwnMovie(Output()));
  EXPECT_LT(joined.chunks.size(), 2u * (8 + 50) + 25 + 4) << "the join went on after the cancel";
}
