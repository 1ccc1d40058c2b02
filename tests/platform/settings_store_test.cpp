/*
 * Tests the settings store, which reads sections from a registry.conf file under the XDG config
 * folders. The fixture points XDG_CONFIG_HOME at a user folder and XDG_CONFIG_DIRS at two machine
 * folders, all inside one temporary directory. Each test writes the files it needs before it opens
 * a CSettingsKey. Together the tests fix scope order, names matched in any case, failure to open
 * when a file or section is missing, writes that keep other sections, strict number parsing, and
 * how the parser treats comments and stray lines.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/settings_store.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace {

// A user and two machine scopes, each a folder of the test's own.
class SettingsStoreTest : public ::testing::Test {
 protected:
  // Creates the program's subfolder first so WriteFileBytes has a directory to write into;
  // configDir must end in a slash because the parts are joined by plain concatenation.
  void WriteScope(const std::string& configDir, const std::string& text) {
    std::filesystem::create_directories(configDir + "orvanta");
    WriteFileBytes(configDir + "orvanta/registry.conf", text);
  }

  // Members initialise in declaration order, so m_dir must exist before File() builds the three
  // paths, and those paths must exist before the environment overrides take them.
  CTempDir m_dir;
  std::string m_user = m_dir.File("user/");
  std::string m_machine1 = m_dir.File("machine1/");
  std::string m_machine2 = m_dir.File("machine2/");
  CScopedEnv m_home{"XDG_CONFIG_HOME", m_user};
  // The two machine folders are joined with ':' in search order, which is the XDG list form;
  // MachineScopeSearchesConfigDirsInOrder depends on this order.
  CScopedEnv m_dirs{"XDG_CONFIG_DIRS", m_machine1 + ":" + m_machine2};
};

// Only the machine file has a 'software' value, so the user key's nullopt shows that a value
// missing in the opened scope is not filled in from the other scope.
TEST_F(SettingsStoreTest, UserScopeIsReadBeforeMachineScope) {
  WriteScope(m_user, "[Software\\drovi]\ndata=/user/data\n");
  WriteScope(m_machine1, "[Software\\drovi]\ndata=/machine/data\nsoftware=/opt/drovi/\n");

  CSettingsKey user;
  ASSERT_TRUE(user.Open(SettingsScope::User, "Software\\drovi"));
  EXPECT_EQ(user.QueryString("data"), "/user/data");
  EXPECT_EQ(user.QueryString("software"), std::nullopt);  // scopes do not mix

  CSettingsKey machine;
  ASSERT_TRUE(machine.Open(SettingsScope::Machine, "software\\DROVI"));  // any case
  EXPECT_EQ(machine.QueryString("DATA"), "/machine/data");
  EXPECT_EQ(machine.QueryString("software"), "/opt/drovi/");
}

// The first machine folder has a file but not the section, so the search must go on to the second
// folder rather than stop at the first file it finds.
TEST_F(SettingsStoreTest, MachineScopeSearchesConfigDirsInOrder) {
  WriteScope(m_machine1, "[Other]\nx=1\n");
  WriteScope(m_machine2, "[Software\\drovi]\ndata=second\n");
  CSettingsKey key;
  ASSERT_TRUE(key.Open(SettingsScope::Machine, "Software\\drovi"));
  EXPECT_EQ(key.QueryString("data"), "second");
}

// Both scopes fail while no file exists; a file without the wanted section still fails, and a
// section with no values opens but answers nothing.
TEST_F(SettingsStoreTest, MissingKeyOrFileDoesNotOpen) {
  CSettingsKey key;
  EXPECT_FALSE(key.Open(SettingsScope::User, "Software\\drovi"));
  EXPECT_FALSE(key.Open(SettingsScope::Machine, "Software\\drovi"));
  WriteScope(m_user, "[Software\\GNU\\XviD]\n");
  EXPECT_FALSE(key.Open(SettingsScope::User, "Software\\drovi"));
  EXPECT_TRUE(key.Open(SettingsScope::User, "Software\\GNU\\XviD"));
  EXPECT_FALSE(key.QueryString("display_status"));
}

// With create=true the section is added to an existing user file; reading back through fresh keys
// checks that backslash and newline round-trip and that the earlier section survived the rewrite.
TEST_F(SettingsStoreTest, WrittenValuesSurviveReopenAndKeepOtherKeys) {
  WriteScope(m_user, "[Keep]\nname=value\n");
  CSettingsKey key;
  ASSERT_TRUE(key.Open(SettingsScope::User, "Software\\GNU\\XviD", /*create=*/true));
  ASSERT_TRUE(key.SetNumber("ForceColorspace", 3));
  ASSERT_TRUE(key.SetString("path", "C:\\with\\backslash\nand a line"));

  CSettingsKey again;
  ASSERT_TRUE(again.Open(SettingsScope::User, "Software\\GNU\\XviD"));
  EXPECT_EQ(again.QueryNumber("forcecolorspace"), 3u);
  EXPECT_EQ(again.QueryString("path"), "C:\\with\\backslash\nand a line");
  CSettingsKey kept;
  ASSERT_TRUE(kept.Open(SettingsScope::User, "Keep"));
  EXPECT_EQ(kept.QueryString("name"), "value");
}

// Decimal and 0x hex are read; a minus sign, letters and a value too large for the returned number
// all give nullopt rather than a wrapped or partial number.
TEST_F(SettingsStoreTest, NumbersParseStrictly) {
  WriteScope(m_user, "[K]\ndec=17\nhex=0x10\nneg=-1\ntext=abc\nbig=99999999999\n");
  CSettingsKey key;
  ASSERT_TRUE(key.Open(SettingsScope::User, "K"));
  EXPECT_EQ(key.QueryNumber("dec"), 17u);
  EXPECT_EQ(key.QueryNumber("hex"), 16u);
  EXPECT_EQ(key.QueryNumber("neg"), std::nullopt);
  EXPECT_EQ(key.QueryNumber("text"), std::nullopt);
  EXPECT_EQ(key.QueryNumber("big"), std::nullopt);
}

// Lines before the first section and lines without '=' are dropped, and ';' and '#' lines are
// comments. Section names are lowered ('A' becomes 'a') and the key is trimmed. The value loses
// its trailing space and CR but keeps its leading space (' 1'), and only the first '=' splits, so
// 'y=a=b' gives 'a=b'.
TEST(SettingsStoreFormat, ParseSkipsCommentsAndStrayLines) {
  const auto sections = settings_store::Parse(
      "# comment\nstray=1\n[A]\r\n ; note\nx = 1 \r\nnoequals\n[b]\ny=a=b\n");
  ASSERT_EQ(sections.size(), 2u);
  EXPECT_EQ(sections.at("a").at("x"), " 1");
  EXPECT_EQ(sections.at("b").at("y"), "a=b");
}

}  // namespace
