// DroviTong's work folders: the store's key and "drovi.din" read, never
// written, and the folders the dialogs remember.
#include "drovitong/tong_folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include <QString>

#include "drovitong/recent_file_list.h"
#include "tests/support/isolated_home.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(TongFoldersTest, TheSettingsFileIsReadOverTheDefaultsAndNeverWritten) {
  CIsolatedHome home;
  const std::string software = home.Root() + "software/";
  ::mkdir(software.c_str(), 0700);
  // The store's data value is the home root, yet dataRoot comes out as that root plus "Drovi/".
  // The software value is used as it stands.
  home.WriteUserStore("[Software\\drovi]\ndata=" + home.Root() + "\nsoftware=" + software + "\n");
  // The six lines give five folders and joinNotice. With the seventh line absent, loadNotice keeps
  // its default of 1.
  const std::string din = "/m/avi/\n/m/project/\n/m/img/\n/m/audio/\n/m/video/\n0\n";
  WriteFileBytes(software + "drovi.din", din);

  const WorkFolders folders = LoadTongFolders("/program/");
  EXPECT_EQ(folders.dataRoot, home.Root() + "Drovi/");
  EXPECT_EQ(folders.softwareFolder, software);
  EXPECT_EQ(folders.avidata, "/m/avi/");
  EXPECT_EQ(folders.project, "/m/project/");
  EXPECT_EQ(folders.imgdata, "/m/img/");
  EXPECT_EQ(folders.audio, "/m/audio/");
  EXPECT_EQ(folders.video, "/m/video/");
  EXPECT_EQ(folders.joinNotice, 0);
  EXPECT_EQ(folders.loadNotice, 1) << "the seventh line is missing";
  // Reading must leave the file's bytes exactly as written.
  EXPECT_EQ(ReadFileBytes(software + "drovi.din"), din);
}

TEST(TongFoldersTest, WithoutTheKeyTheProgramFolderHoldsTheSettingsFile) {
  CIsolatedHome home;
  // Without the key, the settings folder is the program folder passed in, and avidata falls under
  // dataRoot.
  const WorkFolders folders = LoadTongFolders("/program/");
  EXPECT_EQ(folders.softwareFolder, "/program/");
  EXPECT_EQ(folders.avidata, folders.dataRoot + "avidata/");
}

TEST(TongFoldersTest, RememberFolderKeepsTheFolderPartForEveryKind) {
  struct Case {
    int kind;
    // A pointer to member lets one loop check the field each kind writes.
    std::string WorkFolders::*field;
  };
  const Case cases[] = {
      {kTongProjectFolder, &WorkFolders::project}, {kTongAviFolder, &WorkFolders::avidata},
      {kTongPictureFolder, &WorkFolders::imgdata}, {kTongAudioFolder, &WorkFolders::audio},
      {kTongVideoFolder, &WorkFolders::video},
  };
  for (const Case& c : cases) {
    WorkFolders folders;
    RememberTongFolder(folders, "/home/u/work/file.qtd", c.kind);
    EXPECT_EQ(folders.*c.field, "/home/u/work/") << c.kind;
  }
  WorkFolders folders;
  folders.project = "/kept/";
  // Kinds 6 and 0 match no field in the table, and the remembered project folder is left
  // unchanged.
  RememberTongFolder(folders, "/x/y.qtd", 6);
  RememberTongFolder(folders, "/x/y.qtd", 0);
  EXPECT_EQ(folders.project, "/kept/");
}

TEST(RecentFileListTest, KeepsEightNewestFirstAcrossLoads) {
  CIsolatedHome home;
  {
    CRecentFileList list;
    list.Load();
    EXPECT_TRUE(list.Paths().empty());
    for (int i = 1; i <= 10; ++i) ASSERT_TRUE(list.Add("/d/" + std::to_string(i) + ".qtd"));
    // After ten adds the list holds 10 down to 3. Adding 5 again moves it to the front without a
    // second copy, giving 5, 10, 9, 8, 7, 6, 4, 3.
    ASSERT_TRUE(list.Add("/d/5.qtd"));  // again: moves to the front, once
  }
  CRecentFileList again;
  again.Load();
  EXPECT_EQ(again.Paths(), (std::vector<std::string>{"/d/5.qtd", "/d/10.qtd", "/d/9.qtd", "/d/8.qtd", "/d/7.qtd",
                                                      "/d/6.qtd", "/d/4.qtd", "/d/3.qtd"}));
  // The removal is stored too: a fresh load then finds seven paths.
  ASSERT_TRUE(again.Remove("/d/9.qtd"));
  CRecentFileList third;
  third.Load();
  EXPECT_EQ(third.Paths().size(), 7u);
  // Names in the store compare without regard to case.
  const QString store = QString::fromStdString(ReadFileBytes(home.UserConfig() + "orvanta/registry.conf")).toLower();
  EXPECT_TRUE(store.contains("[software\\local appwizard-generated applications\\drovitong\\recent file list]"))
      << store.toStdString();
  EXPECT_TRUE(store.contains("file1=/d/5.qtd"));
}

}  // namespace
