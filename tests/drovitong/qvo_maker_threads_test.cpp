// Making audio objects: whole blocks of the nearest-sample converter from an
// MP3 and a 44.1 kHz mono WAV, the one notice that comes after the file is
// closed (also for short and unplayable sources, after Stop and after a
// failed write), and names that never replace a file.
#include "drovitong/timeline/qvo_maker.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QObject>

#include <filesystem>
#include <string>
#include <vector>

#include "media/nearest_sample_converter.h"
#include "media/pcm_block.h"
#include "platform/media_file_reader.h"
#include "platform/user_messages.h"
#include "tests/drovitong/qvo_maker_expected.h"
#include "tests/support/event_loop.h"
#include "tests/support/temp_dir.h"
#include "tests/support/media_fixture_test.h"

namespace {

// Whether this process still has a file open (by its path).
bool IsOpenHere(const std::string& path) {
  // Linux only: every symlink in /proc/self/fd names a file this process holds open. The target
  // must equal `path` exactly, and any error counts as not open.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
    std::error_code ignored;
    if (std::filesystem::read_symlink(entry.path(), ignored).string() == path) return true;
  }
  return false;
}

// The view's side of the notice: what the made file looked like when it came.
class CNoticeReceiver : public QObject {
 public:
  // One received notice: the result from WParam, the block count from LParam, and whether the file
  // was still open and how large it was when the notice was handled.
  struct Notice {
    int result;
    std::intptr_t blocks;
    bool fileOpen;
    std::uintmax_t fileSize;
  };
  // While empty, the notice records the file as not open with size 0.
  std::string path;  // the file being made, when known
  std::vector<Notice> notices;

 protected:
  void customEvent(QEvent* event) override {
    // Only kMsgAudioMakerFinishing events are recorded; other user messages are ignored.
    if (event->type() != CUserMessageEvent::Type()) return;
    const auto* message = static_cast<const CUserMessageEvent*>(event);
    if (message->Message() != kMsgAudioMakerFinishing) return;
    std::error_code error;
    // A failed size query leaves `error` set, and the notice then records 0 instead of `size`.
    const std::uintmax_t size = path.empty() ? 0 : std::filesystem::file_size(path, error);
    notices.push_back({static_cast<int>(message->WParam()), message->LParam(), !path.empty() && IsOpenHere(path),
                       error ? 0 : size});
  }
};

class QvoMakerThreads : public CMediaFixtureTest {
 protected:
  std::string AudioFolder() {
    // Creating the folder again on each call does no harm, so it can serve both Start and FilesIn.
    const std::string folder = m_dir.File("audio/");
    std::filesystem::create_directories(folder);
    return folder;
  }
  // Starts the maker and waits for its notice.
  bool MakeAndWait(CQvoMaker& maker, const std::string& source, CNoticeReceiver& receiver) {
    // The notice arrives as a posted event, which runs only inside ProcessEventsUntil, so `path`
    // is always set before customEvent reads it.
    const bool started = maker.Start(source, AudioFolder(), &receiver);
    receiver.path = maker.OutputPath();
    // A missing notice fails the test here, but the result of Start is still returned for the
    // caller to check.
    EXPECT_TRUE(ProcessEventsUntil([&] { return !receiver.notices.empty(); }, 60000)) << "no notice";
    return started;
  }
};

TEST_F(QvoMakerThreads, MakesWholeBlocksOfTheNearestSampleConverterAndTellsOnceClosed) {
  for (const MediaFixture kind : {MediaFixture::Mp3, MediaFixture::WavMono44k}) {
    SCOPED_TRACE(MediaFixtureFileName(kind));
    const std::string source = Make(kind, Seconds(3.0));
    CNoticeReceiver receiver;
    CQvoMaker maker;
    ASSERT_TRUE(MakeAndWait(maker, source, receiver));
    const std::string made = maker.OutputPath();
    // Made files are named inside the audio folder, starting with "[DROVI]" and ending in ".qvo".
    EXPECT_EQ(made.rfind(AudioFolder() + "[DROVI]", 0), 0u) << made;
    EXPECT_EQ(made.substr(made.size() - 4), ".qvo");
    ASSERT_EQ(receiver.notices.size(), 1u);
    const CNoticeReceiver::Notice notice = receiver.notices.front();
    EXPECT_EQ(notice.result, static_cast<int>(EQvoResult::kFinished));
    // The file state was captured on arrival, so this checks that the maker had closed the file
    // and written its last block before posting.
    EXPECT_FALSE(notice.fileOpen) << "the notice comes after the file is closed";
    const std::string bytes = ReadFileBytes(made);
    EXPECT_EQ(notice.fileSize, bytes.size()) << "and after the last block";
    EXPECT_EQ(bytes.size() % kPcmBlockBytes, 0u);
    const int blocks = static_cast<int>(bytes.size() / kPcmBlockBytes);
    // At four blocks a second, 3 s gives about 12 blocks, one either way for the block the
    // converter fills at the end.
    EXPECT_NEAR(blocks, 12, 1) << "3 seconds";
    EXPECT_EQ(notice.blocks, blocks);
    EXPECT_EQ(maker.BlocksDone(), blocks);
    EXPECT_NEAR(maker.BlockCount(), 12, 1);
    EXPECT_TRUE(bytes == ExpectedQvoBlocks(source)) << "the converter's blocks";
    // Stop after the making finished must not post a second notice.
    maker.Stop();
    EXPECT_EQ(receiver.notices.size(), 1u) << "told once";
  }
}

TEST_F(QvoMakerThreads, AHalfSecondSourceIsToldAsWell) {
  const std::string source = Make(MediaFixture::WavMono44k, Seconds(0.5));
  CNoticeReceiver receiver;
  CQvoMaker maker;
  ASSERT_TRUE(MakeAndWait(maker, source, receiver));
  ASSERT_EQ(receiver.notices.size(), 1u);
  EXPECT_EQ(receiver.notices[0].result, static_cast<int>(EQvoResult::kFinished));
  // 0.5 s of 44.1 kHz mono makes exactly two whole blocks.
  EXPECT_EQ(receiver.notices[0].blocks, 2);
  EXPECT_EQ(ReadFileBytes(maker.OutputPath()).size(), 2u * kPcmBlockBytes);
}

TEST_F(QvoMakerThreads, AnUnplayableSourceIsToldAndMakesNoFile) {
  WriteFileBytes(m_dir.File("noise.mp3"), std::string(5000, 'z'));
  const std::string videoOnly = Make(MediaFixture::AviXvidOnly);
  for (const std::string& source : {m_dir.File("noise.mp3"), m_dir.File("missing.wav"), videoOnly}) {
    SCOPED_TRACE(source);
    CNoticeReceiver receiver;
    CQvoMaker maker;
    // Noise, a missing file and a video-only movie all make Start return false, yet each is still
    // told once with kFailed and 0 blocks, and no output path or file is created.
    EXPECT_FALSE(MakeAndWait(maker, source, receiver));
    ASSERT_EQ(receiver.notices.size(), 1u);
    EXPECT_EQ(receiver.notices[0].result, static_cast<int>(EQvoResult::kFailed));
    EXPECT_EQ(receiver.notices[0].blocks, 0);
    EXPECT_FALSE(maker.ErrorText().empty());
    EXPECT_TRUE(maker.OutputPath().empty());
    EXPECT_TRUE(FilesIn(AudioFolder()).empty());
  }
}

TEST_F(QvoMakerThreads, StopEndsTheMakingWithWholeBlocksAndOneNotice) {
  const std::string source = Make(MediaFixture::WavStereo48k, Seconds(30.0));
  CNoticeReceiver receiver;
  {
    CQvoMaker maker;
    // 30 s of stereo keeps the making busy, so Stop lands mid-way. It must return with the file
    // closed and holding whole blocks only, whichever result wins.
    ASSERT_TRUE(maker.Start(source, AudioFolder(), &receiver));
    receiver.path = maker.OutputPath();
    maker.Stop();
    const EQvoResult result = maker.Result();
    EXPECT_TRUE(result == EQvoResult::kStopped || result == EQvoResult::kFinished);
    EXPECT_FALSE(IsOpenHere(receiver.path));
    EXPECT_EQ(ReadFileBytes(receiver.path).size() % kPcmBlockBytes, 0u);
  }
  // The maker is destroyed by now, and the posted notice must still arrive exactly once.
  ASSERT_TRUE(ProcessEventsUntil([&] { return !receiver.notices.empty(); }, 10000));
  EXPECT_EQ(receiver.notices.size(), 1u);
  EXPECT_FALSE(receiver.notices[0].fileOpen);
}

TEST_F(QvoMakerThreads, AFailedWriteKeepsTheWholeBlocksWrittenAndIsTold) {
  const std::string source = Make(MediaFixture::WavStereo48k, Seconds(3.0));
  // Files of this process may not grow past 2.5 blocks for a while.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction previous {};
  // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
  // process.
  ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &previous), 0);
  rlimit limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
  // The limit of kPcmBlockBytes × 5 / 2 lets two blocks through and stops the third part-way.
  const rlimit small{kPcmBlockBytes * 5 / 2, limit.rlim_max};
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  CNoticeReceiver receiver;
  CQvoMaker maker;
  const bool started = MakeAndWait(maker, source, receiver);
  ::setrlimit(RLIMIT_FSIZE, &limit);
  ::sigaction(SIGXFSZ, &previous, nullptr);
  // The limit and handler are restored before any assert, so a failing assert cannot leave them
  // set for later tests.
  ASSERT_TRUE(started);
  ASSERT_EQ(receiver.notices.size(), 1u);
  EXPECT_EQ(receiver.notices[0].result, static_cast<int>(EQvoResult::kFailed));
  // The part-written third block is not kept: the notice and the file both show two whole blocks.
  EXPECT_EQ(receiver.notices[0].blocks, 2);
  EXPECT_EQ(ReadFileBytes(maker.OutputPath()).size(), 2u * kPcmBlockBytes);
  EXPECT_NE(maker.ErrorText().find("파일을 쓸 수 없습니다"), std::string::npos);
}

TEST_F(QvoMakerThreads, TwoMakingsInOneSecondMakeTwoFiles) {
  const std::string source = Make(MediaFixture::WavMono44k, Seconds(0.5));
  CNoticeReceiver first;
  CNoticeReceiver second;
  CQvoMaker one;
  CQvoMaker two;
  // Two makings from one source started at once must get different names instead of one replacing
  // the other.
  ASSERT_TRUE(one.Start(source, AudioFolder(), &first));
  ASSERT_TRUE(two.Start(source, AudioFolder(), &second));
  ASSERT_TRUE(ProcessEventsUntil([&] { return !first.notices.empty() && !second.notices.empty(); }, 30000));
  EXPECT_NE(one.OutputPath(), two.OutputPath());
  EXPECT_EQ(ReadFileBytes(one.OutputPath()).size(), 2u * kPcmBlockBytes);
  EXPECT_EQ(ReadFileBytes(two.OutputPath()).size(), 2u * kPcmBlockBytes);
}

}  // namespace
