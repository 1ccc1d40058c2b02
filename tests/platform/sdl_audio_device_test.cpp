#include <gtest/gtest.h>

#include <csignal>

#include "platform/sdl_audio_output.h"

namespace {

bool HandledByDefault(int signal) {
  struct sigaction action {};
  sigaction(signal, nullptr, &action);
  return action.sa_handler == SIG_DFL;
}

// A program playing sound still ends on SIGTERM and SIGINT: the sound layer
// leaves both signals to it.
TEST(SdlAudioDevice, LeavesTerminationSignalsToTheProgram) {
  ASSERT_TRUE(HandledByDefault(SIGTERM));
  ASSERT_TRUE(HandledByDefault(SIGINT));
  CSdlAudioOutput output;
  ASSERT_TRUE(output.Open(48000, 2)) << output.LastError();
  EXPECT_TRUE(HandledByDefault(SIGTERM));
  EXPECT_TRUE(HandledByDefault(SIGINT));
}

}  // namespace
