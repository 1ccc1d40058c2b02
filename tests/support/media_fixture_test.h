#pragma once
// A test fixture that makes media files with ffmpeg in its own temporary
// folder.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/media_fixtures.h"
#include "tests/support/temp_dir.h"

class CMediaFixtureTest : public ::testing::Test {
 protected:
  // The fixture's path; the test fails (with ffmpeg's output) when it could
  // not be made.
  std::string Make(MediaFixture kind, const MediaFixtureOptions& options = {}) {
    std::string log;
    const std::string path = MakeMediaFixture(m_dir.Path(), kind, options, &log);
    EXPECT_FALSE(path.empty()) << log;
    return path;
  }
  static MediaFixtureOptions Seconds(double seconds) {
    MediaFixtureOptions options;
    options.seconds = seconds;
    return options;
  }

  CTempDir m_dir;
};
