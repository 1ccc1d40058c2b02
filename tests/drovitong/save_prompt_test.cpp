// The question before a modified document is replaced, on every road that
// replaces it (open by path as the recent files, the command line and drops
// do, the Open dialog, New, closing): Yes saves and goes on, No goes on,
// Cancel stops; a save that fails or whose name is not given after Yes stops
// the road and the document keeps its path, flag and slots.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>
#include <string>

#include "drovitong/doc_template.h"
#include "drovitong/drovitong_doc.h"
#include "platform/message_box.h"
#include "tests/drovitong/tong_stand_in_objects.h"
#include "tests/support/file_dialog_recorder.h"
#include "tests/support/isolated_home.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_dir.h"

namespace {

bool Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

enum class ERoad { kOpenPath, kOpenDialog, kNew, kClose };
const char* RoadName(ERoad road) {
  switch (road) {
    case ERoad::kOpenPath: return "open by path";
    case ERoad::kOpenDialog: return "Open dialog";
    case ERoad::kNew: return "New";
    case ERoad::kClose: return "close";
  }
  return "";
}

class SavePromptTest : public ::testing::Test {
 protected:
  SavePromptTest() : m_doc(m_startup), m_template(m_doc, m_recent, m_folders) {
    m_folders.project = m_dir.Path();
    m_doc.OnNewDocument();  // the start-up document
    TongProjectSettings settings;
    settings.length = 8;  // 50 slots
    m_doc.Project().SetUp(settings);
    m_doc.Project().AddPicture(StandIn(kTimelinePicture, "그림"));
    m_doc.SetObjectMaker([](std::int32_t kind) -> std::unique_ptr<CTimelineObject> {
      if (kind < 1 || kind > 4) return nullptr;
      return std::make_unique<CStandInObject>(kind);
    });
    // The file the open roads open: an empty 30 fps project of 2 s.
    int startup = 0;
    CDroviTongDoc other(startup);
    TongProjectSettings otherSettings;
    otherSettings.thirty = 1;
    otherSettings.length = 8;
    other.Project().SetUp(otherSettings);
    CMessageBoxRecorder quiet;
    EXPECT_TRUE(other.OnSaveDocument(Other()));
  }

  std::string Path(const char* name) const { return m_dir.File(name); }
  std::string Other() const { return Path("다른.qtd"); }

  // Runs a road; true when it went on (the document was replaced, or the
  // window may close).
  bool Run(ERoad road) {
    switch (road) {
      case ERoad::kOpenPath: return m_template.OpenDocumentFile(Other());
      case ERoad::kOpenDialog: return m_template.OpenDocument();
      case ERoad::kNew: return m_template.NewDocument();
      case ERoad::kClose: return m_template.SaveModified();
    }
    return false;
  }

  CIsolatedHome m_home;
  CTempDir m_dir;
  int m_startup = 1;
  WorkFolders m_folders;
  CRecentFileList m_recent;
  CDroviTongDoc m_doc;
  CSingleDocTemplate m_template;
};

struct PromptCase {
  const char* name;
  int answer;
  const char* docPath;         // the document's path before the road; "" for none
  const char* saveAsAnswer;    // the save dialog's answer after Yes without a path; nullptr cancels
  bool goesOn;
  const char* savedAs;         // the file written by the save, or nullptr
};

TEST_F(SavePromptTest, EveryRoadAsksAndAFailedOrCancelledSaveStopsIt) {
  const PromptCase cases[] = {
      {"yes saves then goes on", IDYES, "old.qtd", nullptr, true, "old.qtd"},
      {"no goes on without saving", IDNO, "old.qtd", nullptr, true, nullptr},
      {"cancel stops", IDCANCEL, "old.qtd", nullptr, false, nullptr},
      {"yes with a failing save stops", IDYES, "없는 폴더/old.qtd", nullptr, false, nullptr},
      {"yes without a path asks a name", IDYES, "", "새 이름", true, "새 이름.qtd"},
      {"yes without a path, dialog cancelled, stops", IDYES, "", nullptr, false, nullptr},
  };
  for (const ERoad road : {ERoad::kOpenPath, ERoad::kOpenDialog, ERoad::kNew, ERoad::kClose}) {
    for (const PromptCase& c : cases) {
      SCOPED_TRACE(std::string(RoadName(road)) + ": " + c.name);
      const std::string docPath = *c.docPath == '\0' ? std::string() : Path(c.docPath);
      m_doc.SetPathName(docPath);
      m_doc.SetModified(true);
      const int slotsBefore = m_doc.Project().SlotCount();
      CMessageBoxRecorder boxes({c.answer});
      // The Open dialog comes before the question, the save dialog after it.
      CFileDialogRecorder dialogs;
      if (road == ERoad::kOpenDialog) dialogs.AddAnswer(Other());
      dialogs.AddAnswer(c.saveAsAnswer != nullptr ? std::optional<std::string>(Path(c.saveAsAnswer)) : std::nullopt);

      EXPECT_EQ(Run(road), c.goesOn);

      ASSERT_FALSE(boxes.Boxes().empty());
      EXPECT_EQ(boxes.Boxes().front().text, CSingleDocTemplate::kSaveQuestion);
      if (c.savedAs != nullptr) {
        EXPECT_TRUE(Exists(Path(c.savedAs)));
        std::remove(Path(c.savedAs).c_str());
      } else {
        EXPECT_FALSE(Exists(Path("old.qtd")));
      }
      if (!c.goesOn) {
        // The document is as it was, still to be saved.
        EXPECT_EQ(m_doc.PathName(), docPath);
        EXPECT_TRUE(m_doc.IsModified());
        EXPECT_EQ(m_doc.Project().SlotCount(), slotsBefore);
        EXPECT_EQ(m_doc.Project().ObjectCount(), 1);
        continue;
      }
      switch (road) {
        case ERoad::kOpenPath:
        case ERoad::kOpenDialog:
          EXPECT_EQ(m_doc.PathName(), Other());
          EXPECT_EQ(m_doc.Project().Fps(), 30);
          break;
        case ERoad::kNew:
          EXPECT_TRUE(m_doc.PathName().empty());
          EXPECT_EQ(m_doc.Title(), CDroviTongDoc::kNewTitle);
          break;
        case ERoad::kClose: break;
      }
      // Closing after No keeps the edits unsaved; every other road ends unmodified.
      EXPECT_EQ(m_doc.IsModified(), road == ERoad::kClose && c.answer == IDNO);
      // The next case starts from the document with one object again.
      TongProjectSettings settings;
      settings.length = 8;
      m_doc.Project().SetUp(settings);
      m_doc.Project().AddPicture(StandIn(kTimelinePicture, "그림"));
    }
  }
}

TEST_F(SavePromptTest, AnUnmodifiedDocumentIsReplacedWithoutAQuestion) {
  m_doc.SetModified(false);
  CMessageBoxRecorder boxes;
  EXPECT_TRUE(m_template.OpenDocumentFile(Other()));
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_EQ(m_doc.PathName(), Other());
}

TEST_F(SavePromptTest, SaveAsWritesWhereTheUserChoseWithQtdAddedAndReportsTheResult) {
  CMessageBoxRecorder boxes;
  CFileDialogRecorder dialogs({Path("작품"), Path("없는 폴더/작품.qtd")});
  m_doc.SetModified(true);
  ASSERT_TRUE(m_template.SaveDocumentAs());
  EXPECT_TRUE(Exists(Path("작품.qtd")));
  EXPECT_EQ(m_doc.PathName(), Path("작품.qtd"));
  EXPECT_FALSE(m_doc.IsModified());
  const FileDialogRequest request = dialogs.Requests().front();
  EXPECT_TRUE(request.save);
  EXPECT_EQ(request.filter, "DroviTong Files (*.qtd)|*.qtd|");
  EXPECT_EQ(request.folder, m_folders.project);

  m_doc.SetModified(true);
  EXPECT_FALSE(m_template.SaveDocumentAs());
  EXPECT_TRUE(m_doc.IsModified());
  EXPECT_EQ(m_doc.PathName(), Path("작품.qtd"));
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_NE(boxes.Boxes().front().text.find("파일을 저장할 수 없습니다."), std::string::npos);
}

TEST_F(SavePromptTest, NewAsksTheSettingsAndBuildsANamedEmptyProject) {
  m_doc.SetModified(false);
  m_doc.SetAviFolder("/영상");
  TongProjectSettings shown;
  m_doc.SetSettingsAsker([&](TongProjectSettings& settings) {
    shown = settings;
    settings.thirty = 1;
    settings.length = 5000 * 4;
    return true;
  });
  ASSERT_TRUE(m_template.NewDocument());
  EXPECT_EQ(shown.outputName.rfind("/영상/[Orvanta]", 0), 0u) << shown.outputName;
  EXPECT_EQ(m_doc.Project().SlotCount(), 150000);
  EXPECT_EQ(m_doc.Project().Fps(), 30);
  EXPECT_EQ(m_doc.Project().ObjectCount(), 0);
  EXPECT_EQ(m_doc.Title(), "새파일");
  EXPECT_FALSE(m_doc.IsNotSetUp());
}

TEST_F(SavePromptTest, CancelInTheSettingsAfterNewKeepsTheDocumentWhole) {
  m_doc.SetModified(true);
  const int objects = m_doc.Project().ObjectCount();
  const bool notSetUp = m_doc.IsNotSetUp();
  const std::string title = m_doc.Title();
  const int slotCount = m_doc.Project().SlotCount();
  CMessageBoxRecorder boxes({IDNO});  // not saved first
  m_doc.SetSettingsAsker([](TongProjectSettings& settings) {
    settings.length = 4;
    return false;
  });
  EXPECT_FALSE(m_template.NewDocument());
  EXPECT_EQ(m_doc.Project().ObjectCount(), objects);
  EXPECT_EQ(m_doc.Project().SlotCount(), slotCount);
  EXPECT_EQ(m_doc.Title(), title);
  EXPECT_TRUE(m_doc.IsModified());
  EXPECT_EQ(m_doc.IsNotSetUp(), notSetUp);
}

TEST(DefaultOutputNameTest, FormatsTheLocalTimeInTheAviFolder) {
  std::tm local{};
  local.tm_year = 2026 - 1900;
  local.tm_mon = 2;
  local.tm_mday = 7;
  local.tm_hour = 9;
  local.tm_min = 5;
  local.tm_sec = 3;
  local.tm_isdst = -1;
  EXPECT_EQ(DefaultOutputName("/m/avi/", std::mktime(&local)), "/m/avi/[Orvanta]2026년3월7일9시5분3초.avi");
  EXPECT_EQ(DefaultOutputName("/m/avi", std::mktime(&local)), "/m/avi/[Orvanta]2026년3월7일9시5분3초.avi");
}

}  // namespace
