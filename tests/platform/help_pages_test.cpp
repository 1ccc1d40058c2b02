/*
 * Tests that help pages get installed into a software folder and opened in the desktop's browser,
 * with recorders standing in for the desktop and for message boxes. A working open passes a file
 * URL, with an optional #section, to the desktop and shows no box. A failure returns false and
 * shows exactly one Korean message box.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/help_pages.h"
#include "platform/message_box.h"
#include "tests/support/desktop_recorder.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(HelpPages, AnInstalledPageOpensAtItsSection) {
  CTempDir software;
  InstallHelpPages(software.Path());
  CDesktopRecorder desktop;
  CMessageBoxRecorder boxes;
  // The section becomes a URL fragment; a page opened without one gets no fragment.
  EXPECT_TRUE(OpenHelpPage(software.Path(), kDroviHelpPage, kHelpSectionLecture));
  EXPECT_TRUE(OpenHelpPage(software.Path(), kDroviTongHelpPage));
  EXPECT_EQ(desktop.Opened(), (std::vector<std::string>{"file://" + software.Path() + "help/drovi.html#lecture",
                                                        "file://" + software.Path() + "help/drovitong.html"}));
  EXPECT_TRUE(boxes.Boxes().empty());
}

struct FailedOpen {
  const char* what;
  bool installed;
  bool desktopOpens;
  const char* message;  // how the box begins
};

class HelpPagesFailure : public ::testing::TestWithParam<FailedOpen> {};

// A missing page is caught before the desktop is asked, and its message names the full path. An
// installed page the desktop cannot open gets the browser message instead.
TEST_P(HelpPagesFailure, IsToldInKorean) {
  const FailedOpen& c = GetParam();
  CTempDir software;
  if (c.installed) InstallHelpPages(software.Path());
  CDesktopRecorder desktop(c.desktopOpens);
  CMessageBoxRecorder boxes;
  EXPECT_FALSE(OpenHelpPage(software.Path(), kDroviHelpPage, kHelpSectionOverview));
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  // rfind at position 0 is a starts-with check, so only the message's beginning is fixed.
  EXPECT_EQ(boxes.Boxes()[0].text.rfind(c.message, 0), 0u) << boxes.Boxes()[0].text;
  if (!c.installed) {
    EXPECT_TRUE(desktop.Opened().empty());
    EXPECT_NE(boxes.Boxes()[0].text.find(software.Path() + "help/drovi.html"), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, HelpPagesFailure,
                         ::testing::Values(FailedOpen{"missing", false, true, "도움말 파일이 없습니다:"},
                                           FailedOpen{"no browser", true, false, "도움말을 열 웹 브라우저를"}),
                         [](const auto& info) { return std::string(info.param.installed ? "NoBrowser" : "Missing"); });

// Every section the programs open is in its shipped page.
TEST(HelpPages, TheShippedPagesHoldEverySectionTheProgramsOpen) {
  CTempDir software;
  InstallHelpPages(software.Path());
  const std::string drovi = ReadFileBytes(software.Path() + kDroviHelpPage);
  for (const char* section : {kHelpSectionOverview, kHelpSectionMovieList, kHelpSectionLecture, kHelpSectionMovieRecord})
    EXPECT_NE(drovi.find(std::string("id=\"") + section + "\""), std::string::npos) << section;
  for (const char* page : {kDroviTongHelpPage, kPlayerHelpPage})
    EXPECT_NE(ReadFileBytes(software.Path() + page).find("<html lang=\"ko\">"), std::string::npos) << page;
}

}  // namespace
