// The host window with the real player library, registered into the class
// store of an isolated home: a control per OBJECT at the tag's size, notices
// for what cannot be made, script lines on the first control, and the
// controls gone before their library closes.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <sstream>
#include <string>
#include <vector>

#include "platform/class_store.h"
#include "platform/product.h"
#include "playerhost/player_host_window.h"
#include "playerhost/registration_command.h"
#include "playerhost/script_line.h"
#include "tests/support/isolated_home.h"

namespace {

std::string Tag(const std::string& classId, int width, int height, const std::string& params) {
  return "<OBJECT CLASSID=\"CLSID:" + classId + "\" width=\"" + std::to_string(width) +
         "\" height=\"" + std::to_string(height) + "\">" + params + "</OBJECT>";
}

std::string SizeParams(int width, int height) {
  return "<PARAM NAME=\"Width\" value=\"" + std::to_string(width) +
         "\"><PARAM NAME=\"Height\" value=\"" + std::to_string(height) + "\">";
}

// The fixture's home member is built before SetUp runs, so the registration in SetUp writes into
// the isolated home's class store. The home also outlives each test body's window, because the
// body's locals are destroyed before the fixture's members.
class PlayerHostWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ostringstream out, err;
    // Every test starts with the real library registered. If this fails, the command's error
    // output is shown and the test stops before any window is opened.
    ASSERT_EQ(RunRegistrationCommand(ORVANTA_DROVIPLAYER_LIBRARY, false, out, err), 0)
        << err.str();
  }

  // Open parses the page and builds a window whose print callback appends each line to printed.
  // Tests can then compare exactly what one script line caused to be printed.
  std::unique_ptr<CPlayerHostWindow> Open(const std::string& html) {
    return std::make_unique<CPlayerHostWindow>(
        ParseHostPage(html), [this](const std::string& line) { printed.push_back(line); });
  }

  CIsolatedHome home;
  std::vector<std::string> printed;
};

// The tag says 640 × 412 while the Width and Height params say 640 × 400. The widget must come out
// at 640 × 412, so the tag's size is the one used, and the widget must start no higher than the
// bottom of the title label.
TEST_F(PlayerHostWindow, ControlAppearsAtTheTagsSizeUnderTheTitle) {
  auto window = Open("<TITLE>시험 페이지</TITLE>" +
                     Tag(kPlayerClassId, 640, 412, SizeParams(640, 400)));
  ASSERT_EQ(window->ObjectCount(), 1u);
  IPlayerControl* control = window->Control(0);
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(window->Notice(0), nullptr);
  window->show();
  QApplication::processEvents();
  EXPECT_EQ(control->Widget()->size(), QSize(640, 412));
  EXPECT_EQ(control->Widget()->parentWidget(), window.get());
  EXPECT_EQ(window->TitleLabel()->text(), QString::fromUtf8("시험 페이지"));
  EXPECT_EQ(window->windowTitle(), QString::fromUtf8("시험 페이지"));
  EXPECT_GE(control->Widget()->y(), window->TitleLabel()->geometry().bottom());
}

// TagSize is static, so no window is needed. A given 320 × 252 beats the control's own 640 × 412.
// Missing values fall back to the own size. 0 and -3 are each raised to 1, and 5000 is cut to
// 4096.
TEST_F(PlayerHostWindow, TagSizeWinsAndIsBounded) {
  struct Case {
    std::optional<int> width, height;
    QSize own, expected;
  };
  const Case cases[] = {
      {320, 252, {640, 412}, {320, 252}},
      {std::nullopt, std::nullopt, {640, 412}, {640, 412}},
      {0, -3, {640, 412}, {1, 1}},
      {5000, 4096, {640, 412}, {4096, 4096}},
  };
  for (const Case& c : cases) {
    ObjectTag tag;
    tag.width = c.width;
    tag.height = c.height;
    EXPECT_EQ(CPlayerHostWindow::TagSize(tag, c.own), c.expected);
  }
}

// The second tag's class is not in the store and the third has no CLASSID at all. Both get the
// same notice and keep their places, so the last player stays at index 3 rather than 2. The y
// checks show that controls and notices stack downward in tag order.
TEST_F(PlayerHostWindow, ObjectsStackVerticallyWithNoticesInPlace) {
  auto window = Open(Tag(kPlayerClassId, 320, 252, SizeParams(320, 240)) +
                     Tag("00000000-0000-0000-0000-000000000000", 10, 10, "") +
                     "<OBJECT width=5 height=5></OBJECT>" +
                     Tag(kPlayerClassId, 160, 132, SizeParams(160, 120)));
  ASSERT_EQ(window->ObjectCount(), 4u);
  const QString unregistered = QString::fromUtf8("이 페이지의 개체가 등록되어 있지 않습니다.");
  ASSERT_NE(window->Control(0), nullptr);
  for (size_t i : {1u, 2u}) {
    EXPECT_EQ(window->Control(i), nullptr);
    ASSERT_NE(window->Notice(i), nullptr);
    EXPECT_EQ(window->Notice(i)->text(), unregistered);
  }
  ASSERT_NE(window->Control(3), nullptr);
  window->show();
  QApplication::processEvents();
  EXPECT_EQ(window->Control(3)->Widget()->size(), QSize(160, 132));
  const int firstBottom = window->Control(0)->Widget()->geometry().bottom();
  EXPECT_GT(window->Notice(1)->y(), firstBottom);
  EXPECT_GT(window->Notice(2)->y(), window->Notice(1)->y());
  EXPECT_GT(window->Control(3)->Widget()->y(), window->Notice(2)->y());
}

// This undoes SetUp's registration inside the test, so the same player tag that works elsewhere
// must now get the unregistered notice.
TEST_F(PlayerHostWindow, UnregisteredClassAfterUnregistering) {
  std::ostringstream out, err;
  ASSERT_EQ(RunRegistrationCommand(ORVANTA_DROVIPLAYER_LIBRARY, true, out, err), 0);
  auto window = Open(Tag(kPlayerClassId, 640, 412, SizeParams(640, 400)));
  EXPECT_EQ(window->Control(0), nullptr);
  ASSERT_NE(window->Notice(0), nullptr);
  EXPECT_EQ(window->Notice(0)->text(),
            QString::fromUtf8("이 페이지의 개체가 등록되어 있지 않습니다."));
}

// The store entry is registered but points at a file that does not exist in the home. The window
// has to give a notice different from the unregistered one.
TEST_F(PlayerHostWindow, MissingLibraryGetsItsOwnNotice) {
  ASSERT_TRUE(class_store::Update([this](class_store::Sections& sections) {
    sections["clsid\\{00000000-0000-0000-0000-0000000000AA}"]["inprocserver32"] =
        home.Root() + "gone.so";
    return true;
  }));
  auto window = Open(Tag("00000000-0000-0000-0000-0000000000AA", 10, 10, ""));
  EXPECT_EQ(window->Control(0), nullptr);
  ASSERT_NE(window->Notice(0), nullptr);
  EXPECT_EQ(window->Notice(0)->text(),
            QString::fromUtf8("이 페이지의 개체를 담은 파일을 열 수 없습니다."));
}

// Object 0 has no class and so no control, yet script lines still reach the player at index 1.
// Getters print "name = value" with the name as typed, so "gettotaltime" keeps its lower case.
// Calls that succeed print nothing. A bad argument, a missing argument and an unknown name each
// print their dispatch error. An empty line prints nothing.
TEST_F(PlayerHostWindow, ScriptLinesCallTheFirstControl) {
  auto window = Open("<OBJECT></OBJECT>" + Tag(kPlayerClassId, 640, 412, SizeParams(640, 400)));
  const std::vector<std::pair<const char*, std::vector<std::string>>> cases = {
      {"GetCurrentPos", {"GetCurrentPos = 0"}},
      {"gettotaltime", {"gettotaltime = 0"}},
      {"Play", {}},
      {"SetPos 30", {}},
      {"SetPos thirty", {"DISP_E_TYPEMISMATCH"}},
      {"SetPos", {"DISP_E_BADPARAMCOUNT"}},
      {"Rewind", {"DISP_E_UNKNOWNNAME"}},
      {"", {}},
  };
  for (const auto& [line, answer] : cases) {
    printed.clear();
    window->RunScript(line);
    EXPECT_EQ(printed, answer) << line;
  }
}

// With no objects at all, any script line is answered with the no-target notice instead of a call.
TEST_F(PlayerHostWindow, PageWithoutControlsAnswersScriptsWithANotice) {
  auto window = Open("<TITLE>빈 페이지</TITLE>");
  EXPECT_EQ(window->ObjectCount(), 0u);
  window->RunScript("Play");
  EXPECT_EQ(printed, std::vector<std::string>{kNoScriptTargetText});
}

// The test keeps its own handle on the library, so it can ask the library
// after the window has let go whether any control is still alive.
TEST_F(PlayerHostWindow, ClosingDestroysControlsBeforeTheLibraryCloses) {
  // dlopen on a library that is already loaded returns a handle to that same loaded copy. This
  // handle keeps the library loaded after the window lets go of it.
  void* library = ::dlopen(ORVANTA_DROVIPLAYER_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr);
  const auto canUnload =
      reinterpret_cast<DllCanUnloadNowFn>(::dlsym(library, "DllCanUnloadNow"));
  ASSERT_NE(canUnload, nullptr);
  {
    auto window = Open(Tag(kPlayerClassId, 640, 412, SizeParams(640, 400)) +
                       Tag(kPlayerClassId, 320, 252, SizeParams(320, 240)));
    ASSERT_NE(window->Control(1), nullptr);
    window->show();
    QApplication::processEvents();
    // While the two controls are alive, DllCanUnloadNow answers S_FALSE. After close, both
    // controls are gone and it answers S_OK, with the window still existing.
    EXPECT_EQ(canUnload(), kS_FALSE);
    window->close();
    EXPECT_EQ(window->Control(0), nullptr);
    EXPECT_EQ(window->Control(1), nullptr);
    EXPECT_EQ(canUnload(), kS_OK);
    // A closed window behaves like a page without controls, so Play gets the no-target notice.
    window->RunScript("Play");
    EXPECT_EQ(printed, std::vector<std::string>{kNoScriptTargetText});
  }
  EXPECT_EQ(canUnload(), kS_OK);
  ::dlclose(library);
}

// Each round destroys the window while it is still shown and without calling close first, repeated
// three times with fresh controls.
TEST_F(PlayerHostWindow, DestroyingTheOpenWindowEndsItsControlsFirst) {
  for (int round = 0; round < 3; ++round) {
    auto window = Open(Tag(kPlayerClassId, 64, 60, SizeParams(64, 48)));
    ASSERT_NE(window->Control(0), nullptr);
    window->show();
    QApplication::processEvents();
    window.reset();  // controls, then the library, under asan
  }
}

}  // namespace
