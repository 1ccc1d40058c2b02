// Drovi starts with its defaults, promptly and without filling memory, when
// its settings store, its settings file "drovi.din" or the hand-over's
// argument file is /dev/zero, a named pipe or a folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>

#include "drovi/app/drovi_app.h"
#include "platform/paths.h"
#include "tests/support/isolated_home.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/non_regular_files.h"

namespace {

// This names which of the three start-up files is replaced by a non-regular one.
enum class EStartFile { kSettingsStore, kDroviDin, kArgumentFile };

// This gives readable parameter names; "?" is returned only for a value outside the enum.
std::string StartFileName(EStartFile file) {
  switch (file) {
    case EStartFile::kSettingsStore: return "SettingsStore";
    case EStartFile::kDroviDin: return "DroviDin";
    case EStartFile::kArgumentFile: return "ArgumentFile";
  }
  return "?";
}

class DroviNonRegularStartFile : public ::testing::TestWithParam<std::tuple<EStartFile, ENonRegularFile>> {
 protected:
  std::string Software() const { return m_home.Root() + "software/"; }

  CIsolatedHome m_home;
  CMessageBoxRecorder m_boxes;
};

TEST_P(DroviNonRegularStartFile, StartsWithTheDefaults) {
  const auto [file, kind] = GetParam();
  // All folders exist up front, so the one non-regular file is the only thing out of the ordinary.
  std::filesystem::create_directories(Software());
  std::filesystem::create_directories(m_home.UserConfig() + "orvanta");
  std::filesystem::create_directories(m_home.Runtime() + "orvanta");
  // When the store itself is non-regular, no drovi settings can be read. In every other case the
  // store points data and software into the test's home.
  if (file == EStartFile::kSettingsStore) {
    MakeNonRegularFile(m_home.UserConfig() + "orvanta/registry.conf", kind);
  } else {
    m_home.WriteUserStore("[Software\\drovi]\ndata=" + m_home.Root() + "data\nsoftware=" + Software() + "\n");
  }
  if (file == EStartFile::kDroviDin) MakeNonRegularFile(Software() + "drovi.din", kind);
  if (file == EStartFile::kArgumentFile) MakeNonRegularFile(m_home.Runtime() + "orvanta/argumentdrovi.tmp", kind);

  CDroviApp app;
  app.SetCodecProbe([] { return true; });
  bool started = false;
  ExpectReadEndsWithFlatMemory([&] {
    // The argument-file case passes its own start argument, while the other two pass "x".
    started = app.PrepareStart({file == EStartFile::kArgumentFile ? "ExAyneqrms" : "x"});
  }, "Drovi's start-up", std::chrono::seconds(10));
  EXPECT_TRUE(started);
  const WorkFolders& folders = app.Folders();
  // A readable store sends the data root to <home>data plus "/Drovi/". For a root of /h/, that is
  // /h/data/Drovi/. An unreadable store falls back to the platform default.
  const std::string root = file == EStartFile::kSettingsStore ? paths::DefaultDataRoot() : m_home.Root() + "data/Drovi/";
  EXPECT_EQ(folders.dataRoot, root);
  EXPECT_EQ(folders.avidata, root + "avidata/");
  EXPECT_EQ(folders.project, root + "project/");
  // joinNotice must keep its default of 1, since no settings file supplied it.
  EXPECT_EQ(folders.joinNotice, 1);
  // The hand-over path stays empty because the non-regular argument file yields nothing.
  EXPECT_EQ(app.HandOverPath(), "");
  EXPECT_TRUE(m_boxes.Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, DroviNonRegularStartFile,
                         ::testing::Combine(::testing::Values(EStartFile::kSettingsStore, EStartFile::kDroviDin,
                                                              EStartFile::kArgumentFile),
                                            ::testing::ValuesIn(kNonRegularFiles)),
                         [](const auto& info) {
                           // Names join both parts, for example "DroviDin" followed by the file
                           // kind's name.
                           return StartFileName(std::get<0>(info.param)) +
                                  NonRegularFileName(std::get<1>(info.param));
                         });

}  // namespace
