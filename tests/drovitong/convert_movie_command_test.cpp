// 32771's road: a movie of the suite is added at once; any other AVI (one
// ffmpeg made) is offered the conversion; a movie of the suite whose decoder
// is missing gets the object's own message and no offer; Drovi's answer is
// added as a movie object, and an answer that is no movie of the suite gets
// the object's load message.
#include "drovitong/dialogs/convert_movie_command.h"

#include <gtest/gtest.h>

#include <QPushButton>

#include "drovitong/dialogs/convert_movie_dlg.h"
#include "drovitong/document/tong_project.h"
#include "drovitong/drovitong_doc.h"
#include "drovitong/drovitong_view.h"
#include "drovitong/timeline/video_object.h"
#include "platform/paths.h"
#include "platform/product.h"
#include "platform/work_folders.h"
#include "tests/drovitong/small_project.h"
#include "tests/drovitong/tong_test_fixtures.h"
#include "tests/support/child_state.h"
#include "tests/support/file_dialog_recorder.h"
#include "tests/support/isolated_home.h"
#include "tests/support/media_fixtures.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/modal_steps.h"

namespace {

class ConvertMovieCommandTest : public ::testing::Test {
 protected:
  ConvertMovieCommandTest() {
    EXPECT_TRUE(OpenSmallProject(m_doc, m_view));
    paths::MakeFolder(m_home.Root() + "software/");
    m_home.WriteUserStore("[Software\\drovi]\nsoftware=" + m_home.Root() + "software/\n");
    // The Add Movie command starts its file dialog in this folder, and stores the chosen file's
    // folder back here.
    m_folders.avidata = m_home.Root() + "avidata/";
  }
  CTongProject& Project() { return m_doc.Project(); }
  std::string OwnMovie(const std::string& name) {
    const std::string path = m_home.Root() + name;
    // This writes a movie in the suite's own format, which IsOwnMovieFile accepts.
    EXPECT_TRUE(WriteTaggedMovie(path, TaggedMovie(KeysEvery(12, 6))));
    return path;
  }
  std::string ForeignMovie() {
    const std::string folder = m_home.Root() + "남의 동영상/";
    paths::MakeFolder(folder);
    MediaFixtureOptions options;
    options.seconds = 1.0;
    // This makes a one-second AVI in a folder whose name holds a space and non-ASCII letters. An
    // empty result means it failed, which the tests assert against.
    return MakeMediaFixture(folder, MediaFixture::AviXvidAc3, options);
  }
  // A stand-in drovi that answers at once with line.
  void WriteAnsweringDrovi(const std::string& line) {
    // The script logs its pid and removes the argument file. It then writes the line to a part
    // file and renames it into the result file, so the dialog never reads a half-written answer.
    const std::string temp = paths::TempFolder();
    WriteShellScript(*work_folders::ProgramPath(kDroviProgramName),
                     "echo $$ > '" + m_home.Root() + "pid'\nrm -f '" + temp + kArgumentFileName + "'\nprintf '%s\\n' '" +
                         line + "' > '" + temp + "part'\nmv '" + temp + "part' '" + temp + kResultFileName + "'\n");
  }
  HandOverSetup Setup() const { return InstalledHandOverSetup(); }

  CIsolatedHome m_home;
  WorkFolders m_folders;
  // m_startup is declared before m_doc, so it is initialised before m_doc's constructor receives
  // it.
  int m_startup = 1;
  CDroviTongDoc m_doc{m_startup};
  CDroviTongView m_view;
};

TEST_F(ConvertMovieCommandTest, TheOfferGoesOnlyToFilesThatFailTheOwnMovieCheck) {
  const std::string own = OwnMovie("내 동영상.avi");
  const std::string foreign = ForeignMovie();
  ASSERT_FALSE(foreign.empty());
  EXPECT_TRUE(IsOwnMovieFile(own));
  EXPECT_FALSE(IsOwnMovieFile(foreign));
  EXPECT_FALSE(IsOwnMovieFile(m_home.Root() + "없는.avi"));

  struct Case {
    const char* name;
    std::string path;
    bool decoderMissing;
    bool offered;
    std::vector<std::string> boxes;
    int objects;
  };
  // The foreign AVI gets only the offer. The own movie is added as one object. With the decoder
  // missing, the video object's error box appears and nothing is added.
  const Case cases[] = {
      {"foreign AVI", foreign, false, true, {}, 0},
      {"own movie", own, false, false, {}, 1},
      {"own movie, decoder missing", own, true, false, {CVideoObject::kVideoDecoderError}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new document per case resets the object count to zero.
    ASSERT_TRUE(m_doc.OnNewDocument());
    // The maker is swapped so that, only when the case asks, movie objects get a decoder maker
    // that always fails.
    m_doc.SetObjectMaker([&c](std::int32_t kind) -> std::unique_ptr<CTimelineObject> {
      if (kind == kTimelineMovie && c.decoderMissing) return std::make_unique<CVideoObject>(MissingDecoderMaker());
      return MakeTimelineObject(kind);
    });
    CMessageBoxRecorder boxes;
    std::string offered;
    if (c.offered) {
      // The dialog's title is recorded and Cancel is pressed, so no conversion starts.
      RunWhenModal([&offered](QWidget* dialog) {
        offered = dialog->windowTitle().toStdString();
        dialog->findChild<QPushButton*>("cancel")->click();
      });
    }
    AddMovieOrOfferConversion(m_view, c.path, Setup());
    EXPECT_EQ(offered, c.offered ? CConvertMovieDlg::kTitle : "");
    std::vector<std::string> texts;
    for (const MessageBoxRequest& box : boxes.Boxes()) texts.push_back(box.text);
    EXPECT_EQ(texts, c.boxes);
    EXPECT_EQ(Project().ObjectCount(), c.objects);
  }
}

TEST_F(ConvertMovieCommandTest, DrovisAnswerIsAddedAsAMovieObject) {
  const std::string converted = OwnMovie("[Orvanta] 변환.avi");
  WriteAnsweringDrovi(converted);
  CMessageBoxRecorder boxes;
  RunWhenModal([](QWidget* dialog) { dialog->findChild<QPushButton*>("button1059")->click(); });
  AddMovieOrOfferConversion(m_view, ForeignMovie(), Setup());
  EXPECT_TRUE(boxes.Boxes().empty());
  ASSERT_EQ(Project().ObjectCount(), 1);
  const CTimelineObject& object = *Project().Objects().front();
  EXPECT_EQ(object.Kind(), kTimelineMovie);
  EXPECT_EQ(object.SourcePath(), converted);
  // The object's name is the file name without its folder.
  EXPECT_EQ(object.Name(), "[Orvanta] 변환.avi");
  EXPECT_TRUE(m_doc.IsModified());
}

TEST_F(ConvertMovieCommandTest, AnAnswerThatIsNoMovieOfTheSuiteGetsTheObjectsMessage) {
  const std::string foreign = ForeignMovie();
  // The answer is the foreign AVI itself, which fails the own-movie check.
  WriteAnsweringDrovi(foreign);
  CMessageBoxRecorder boxes;
  RunWhenModal([](QWidget* dialog) { dialog->findChild<QPushButton*>("button1059")->click(); });
  AddMovieOrOfferConversion(m_view, foreign, Setup());
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  // The expected text is the path followed by the load-error text.
  EXPECT_EQ(boxes.Boxes()[0].text, foreign + " 파일을 로드하는데 에러가 발생 했습니다.");
  EXPECT_EQ(Project().ObjectCount(), 0);
}

TEST_F(ConvertMovieCommandTest, TheCommandPicksAnAviInTheAviFolder) {
  InstallAddMovieCommand(m_view, m_folders, [this] { return Setup(); });
  const std::string own = OwnMovie("골라진 동영상.avi");
  // The recorder answers the file dialog with the own movie.
  CFileDialogRecorder dialogs({own});
  m_view.OnCommand(kCmdAddMovie);
  const std::vector<FileDialogRequest> requests = dialogs.Requests();
  ASSERT_EQ(requests.size(), 1u);
  const FileDialogRequest& request = requests[0];
  EXPECT_FALSE(request.save);
  EXPECT_EQ(request.filter, "AVI Files (*.avi)|*.avi|");
  EXPECT_EQ(request.fileName, "*.avi");
  EXPECT_EQ(request.folder, m_home.Root() + "avidata/");
  ASSERT_EQ(Project().ObjectCount(), 1);
  EXPECT_EQ(Project().Objects().front()->SourcePath(), own);
  // The chosen file's folder replaces the start folder.
  EXPECT_EQ(m_folders.avidata, m_home.Root());  // the folder of the chosen file is remembered
}

}  // namespace
