// The AVI information dialog on real files: the report, the retiming, and
// the repair through its worker with progress, cancel and the temporary file.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTest>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QDoubleSpinBox>

#include <condition_variable>
#include <filesystem>
#include <mutex>

#include "drovi/avi_tools/avi_info_dlg.h"
#include "drovi/avi_tools/avi_info_report.h"
#include "drovi/avi_tools/avi_repair_job.h"
#include "media/avi_examiner.h"
#include "tests/media/avi_examiner_fixtures.h"
#include "tests/support/event_loop.h"
#include "tests/support/file_dialog_recorder.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/screenshot_run.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_for.h"

namespace {

// Shows the dialog and waits for its report.
void ShowInspected(CAviInfoDlg& dialog) {
  dialog.show();
  ASSERT_TRUE(ProcessEventsUntil([&] { return dialog.IsInspected(); }));
}

template <typename T>
T* Child(CAviInfoDlg& dialog, const char* name) {
  // Looks the child up by its object name; a missing one is reported with that name.
  T* child = dialog.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(child, nullptr) << name;
  return child;
}

// The frame-duration controls are hidden (or not) as one.
bool DurationControlsHidden(CAviInfoDlg& dialog) {
  return Child<QSpinBox>(dialog, "duration1166")->isHidden() && Child<QPushButton>(dialog, "modify1168")->isHidden() &&
         Child<QPushButton>(dialog, "compute1172")->isHidden() &&
         Child<QDoubleSpinBox>(dialog, "seconds1171")->isHidden();
}

std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  // Sorted, since directory_iterator gives no set order. The tests use the list to prove that a
  // repair or a cancel leaves no extra or temporary file in the folder.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// A file source that stops before the read after the first few, until the
// test opens the gate: a repair the test can catch in the middle.
class CGatedSource : public IAviByteSource {
 public:
  // Shared by the test and every CGatedSource of one repair. The reads field counts ReadAt calls
  // across all of them, and open, once set, lets every waiting read go on.
  struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    int reads = 0;
    void Open() {
      std::lock_guard lock(mutex);
      open = true;
      changed.notify_all();
    }
  };
  // Opens the gate when a test leaves early, so the dialog it declared after
  // the gate can join its repair.
  struct OpenOnExit {
    Gate& gate;
    ~OpenOnExit() { gate.Open(); }
  };
  CGatedSource(std::unique_ptr<IAviByteSource> file, Gate& gate) : m_file(std::move(file)), m_gate(gate) {}
  bool ReadAt(uint64_t offset, void* data, size_t size) override {
    std::unique_lock lock(m_gate.mutex);
    // The first 40 reads pass freely, so the repair gets far enough to show progress. The 41st and
    // every later read waits until Open; wait releases the mutex while it sleeps.
    if (++m_gate.reads > 40) m_gate.changed.wait(lock, [&] { return m_gate.open; });
    // Unlocked before the file read, so the lock covers only the count and the wait.
    lock.unlock();
    return m_file->ReadAt(offset, data, size);
  }
  uint64_t Length() const override { return m_file->Length(); }
  bool FileIdentity(uint64_t& device, uint64_t& inode) const override { return m_file->FileIdentity(device, inode); }
  int ReadError() const override { return m_file->ReadError(); }

 private:
  std::unique_ptr<IAviByteSource> m_file;
  Gate& m_gate;
};

// The repair of dialog, with its source behind gate (opened after Inspect).
void GateRepairSource(CAviInfoDlg& dialog, CGatedSource::Gate& gate) {
  // The lambda holds gate by reference, so gate must outlive the dialog's repair. The tests
  // declare gate before the dialog for that reason.
  dialog.Inspector().SetSourceOpener([&gate](const std::string& path) -> std::unique_ptr<IAviByteSource> {
    std::unique_ptr<IAviByteSource> file = CAviFileSource::Open(path);
    if (!file) return nullptr;
    return std::make_unique<CGatedSource>(std::move(file), gate);
  });
}

// True when any recorded box's text contains text anywhere in it.
bool SawBox(const CMessageBoxRecorder& boxes, const std::string& text) {
  for (const MessageBoxRequest& box : boxes.Boxes())
    if (box.text.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace

TEST(AviInfoDlgThreads, ReportsAnOwnMovieLineByLine) {
  CTempDir folder;
  const std::string path = folder.File("movie.avi");
  ASSERT_FALSE(WriteRealMovie(path, 8).empty());
  CAviInfoDlg dialog(path);
  ShowInspected(dialog);
  // A second inspector reads the same file so the expected report can include its info text, which
  // the test does not fix in advance.
  CAviInspector inspector;
  inspector.Inspect(path);
  const std::string expected = "파일경로 : " + path +
                               "\n가로크기:160 세로크기:120\n전체 프레임:50 실제 프레임:50\n"
                               "MicroSecPerFrame:40000 \n압축:XVID\n초당 프레임:25000\n"
                               "AC3ACM\n초당 샘플수:48000\n채널: 2\n오디오 블록:8\n"
                               "인덱스 색인(idx1)있음\n저작툴 정보:" +
                               inspector.InfoText() + "\n파일 손상없음\n";
  // The frame rate field is 1,000,000,000 / µs per frame: 40000 µs gives 25000.
  EXPECT_EQ(dialog.ReportText().toStdString(), expected);
  EXPECT_FALSE(inspector.InfoText().empty());
  EXPECT_FALSE(DurationControlsHidden(dialog));
  EXPECT_TRUE(Child<QPushButton>(dialog, "repair1176")->isHidden());
  EXPECT_EQ(dialog.HelpText().toStdString(), kFrameDurationHelp);
  EXPECT_EQ(Child<QSpinBox>(dialog, "duration1166")->value(), 40000);
  // Saved to the working directory as a picture of the dialog; it is not compared against
  // anything.
  dialog.grab().save(QStringLiteral("avi_info_own_movie.png"));
}

TEST(AviInfoDlgThreads, ReportTable) {
  CTempDir folder;
  const std::string own = folder.File("own.avi");
  ASSERT_FALSE(WriteRealMovie(own, 8).empty());
  std::string bytes = ReadFileBytes(own);
  const std::string cut = folder.File("cut.avi");
  // Keeps only the bytes before the last "idx1" tag, so the copy loses its index and reads as
  // damaged.
  WriteFileBytes(cut, bytes.substr(0, bytes.rfind("idx1")));
  const std::string foreign = folder.File("foreign.avi");
  // A foreign file made by ffmpeg with MJPEG video and 16-bit PCM sound. The lavfi sine source
  // runs at 44100 Hz, the rate this case looks for.
  ASSERT_EQ(RunCommand("ffmpeg -nostdin -loglevel error -y -f lavfi -i testsrc=size=160x120:rate=25:duration=1 "
                       "-f lavfi -i sine=frequency=440:duration=1 -c:v mjpeg -c:a pcm_s16le " + ShellQuote(foreign))
                .exitCode,
            0);
  const std::string text = folder.File("notes.avi");
  WriteFileBytes(text, "this is no movie at all");
  const std::string readOnly = folder.File("read-only.avi");
  WriteFileBytes(readOnly, bytes);
  // Mode 0444 makes the copy readable but not writable, and the dialog must still report it
  // normally.
  ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);

  // Each row gives a file, whether the report should call it damaged, whether the frame-duration
  // controls should be hidden, and the lines the report must and must not contain.
  const struct {
    const char* name;
    std::string path;
    bool damaged;
    bool durationHidden;
    std::vector<std::string> present;
    std::vector<std::string> absent;
  } cases[] = {
      {"own movie", own, false, false, {"파일 손상없음", "AC3ACM"}, {"파일이 손상되었음"}},
      {"cut before its index", cut, true, true, {"파일이 손상되었음", "파일경로 : "}, {"파일 손상없음", "idx1"}},
      {"other codecs", foreign, false, false, {"초당 샘플수:44100", "파일 손상없음"}, {"AC3ACM"}},
      {"read-only copy", readOnly, false, false, {"파일 손상없음", "압축:XVID"}, {"Avi 구조가 아닙니다"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CAviInfoDlg dialog(c.path);
    ShowInspected(dialog);
    const std::string report = dialog.ReportText().toStdString();
    for (const std::string& line : c.present) EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
    for (const std::string& line : c.absent) EXPECT_EQ(report.find(line), std::string::npos) << line << "\n" << report;
    EXPECT_EQ(DurationControlsHidden(dialog), c.durationHidden);
    // The repair button shows exactly for damaged files, and the help text follows the same
    // choice.
    EXPECT_EQ(Child<QPushButton>(dialog, "repair1176")->isHidden(), !c.damaged);
    EXPECT_EQ(dialog.HelpText().toStdString(), c.damaged ? kRepairHelp : kFrameDurationHelp);
  }
  // Kept out of the table because its whole report is one fixed line rather than lines to search
  // for.
  CAviInfoDlg notAvi(text);
  ShowInspected(notAvi);
  EXPECT_EQ(notAvi.ReportText(), QString::fromUtf8("Avi 구조가 아닙니다. \n"));
  EXPECT_TRUE(DurationControlsHidden(notAvi));
  EXPECT_TRUE(Child<QPushButton>(notAvi, "repair1176")->isHidden());
}

TEST(AviInfoDlgThreads, ComputeAndModify) {
  CTempDir folder;
  const std::string path = folder.File("movie.avi");
  ASSERT_FALSE(WriteRealMovie(path, 8).empty());  // 50 frames at 40000 µs
  const std::string before = ReadFileBytes(path);
  CAviInfoDlg dialog(path);
  ShowInspected(dialog);
  auto* duration = Child<QSpinBox>(dialog, "duration1166");
  auto* seconds = Child<QDoubleSpinBox>(dialog, "seconds1171");
  EXPECT_EQ(duration->minimum(), 1);
  EXPECT_EQ(duration->maximum(), 100000000);

  seconds->setValue(-3.0);  // 40000 - 60000: nothing to retime to
  // The 50 frames last 2 s, and 2 s - 3 s is below zero, so Compute leaves 40000 as it was.
  dialog.OnCompute();
  EXPECT_EQ(duration->value(), 40000);
  seconds->setValue(-0.5);  // half a second over 2 s of frames
  dialog.OnCompute();
  // (2 s - 0.5 s) / 50 frames = 30000 µs per frame.
  EXPECT_EQ(duration->value(), 30000);
  EXPECT_EQ(ReadFileBytes(path), before);  // computing writes nothing

  CMessageBoxRecorder boxes;
  dialog.OnModify();
  // No box means the write succeeded. The file keeps its size, and only bytes 32 to 35 and 132 to
  // 135 may differ.
  EXPECT_TRUE(boxes.Boxes().empty());
  const std::string after = ReadFileBytes(path);
  ASSERT_EQ(after.size(), before.size());
  std::vector<size_t> changed;
  for (size_t i = 0; i < after.size(); ++i)
    if (after[i] != before[i]) changed.push_back(i);
  for (const size_t offset : changed) {
    EXPECT_TRUE((offset >= 32 && offset < 36) || (offset >= 132 && offset < 136)) << offset;
  }
  EXPECT_FALSE(changed.empty());
  CAviInspector reread;
  reread.Inspect(path);
  EXPECT_EQ(reread.GetMicroSecPerFrame(), 30000u);
  // 1,000,000,000 / 30000 = 33333 after truncation, by the same rule that gave 25000 for 40000.
  EXPECT_EQ(reread.GetFramesPerSecond(), 33333u);

  // A file that cannot be written any more: the failure is shown.
  ASSERT_EQ(::unlink(path.c_str()), 0);
  dialog.OnModify();
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  // The box shows the inspector's own ErrorText exactly as it stands.
  EXPECT_EQ(boxes.Boxes()[0].text, dialog.Inspector().ErrorText());
  EXPECT_FALSE(boxes.Boxes()[0].text.empty());
}

TEST(AviInfoDlgThreads, RepairsAKilledRecording) {
  CTempDir folder;
  const std::string killed = folder.File("killed.avi");
  ASSERT_TRUE(RecordUntilKilled(killed, 24));
  const std::string source = ReadFileBytes(killed);
  const std::string output = folder.File("repaired.avi");
  CGatedSource::Gate gate;
  CAviInfoDlg dialog(killed);
  const CGatedSource::OpenOnExit open(gate);
  ShowInspected(dialog);
  ASSERT_FALSE(Child<QPushButton>(dialog, "repair1176")->isHidden());

  // The gate goes in only after ShowInspected, so the inspection itself is not held at the 40-read
  // limit.
  GateRepairSource(dialog, gate);
  CFileDialogRecorder dialogs({output});
  CMessageBoxRecorder boxes;
  Child<QPushButton>(dialog, "repair1176")->click();
  // The click runs the file dialog and starts the worker before it returns, so IsRepairing is
  // already true.
  ASSERT_TRUE(dialog.IsRepairing());
  ASSERT_EQ(dialogs.Requests().size(), 1u);
  EXPECT_TRUE(dialogs.Requests()[0].save);
  EXPECT_EQ(dialogs.Requests()[0].defaultExtension, "AVI");
  EXPECT_EQ(dialogs.Requests()[0].filter, kAviFileFilter);
  auto* progress = dialog.findChild<QProgressDialog*>(QStringLiteral("repairProgress"));
  ASSERT_NE(progress, nullptr);
  // Progress above zero while every read past the 40th is held shows that progress is reported
  // mid-copy, before the gate opens.
  ASSERT_TRUE(ProcessEventsUntil([&] { return progress->value() > 0; }));
  EXPECT_TRUE(progress->labelText().contains(QLatin1Char('[')));
  gate.Open();
  ASSERT_TRUE(ProcessEventsUntil([&] { return !dialog.IsRepairing(); }));

  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, kRepairedText);
  const CAviInspector& inspector = dialog.Inspector();
  // Every chunk but the sound of a block whose frames the kill cut off.
  EXPECT_LE(inspector.RepairDroppedSoundChunks(), 1u);
  // Every video and audio chunk the inspector counted ends up either written to the output or
  // counted as a dropped sound chunk.
  EXPECT_EQ(inspector.RepairedVideoChunks() + inspector.RepairedAudioChunks() + inspector.RepairDroppedSoundChunks(),
            static_cast<uint32_t>(inspector.GetVideoCount() + inspector.GetAudioCount()));
  EXPECT_TRUE(ReadFileBytes(killed) == source) << "the source changed";
  // Only the chosen output is new; no temporary file is left behind.
  EXPECT_EQ(FolderNames(folder.Path()), (std::vector<std::string>{"killed.avi", "repaired.avi"}));
  CAviInspector reader;
  EXPECT_TRUE(reader.OpenOwnMovie(output));
  int exitCode = -1;
  // The output must open as an own movie and decode with no complaints and exit code 0.
  EXPECT_TRUE(DecodeComplaints(output, &exitCode).empty());
  EXPECT_EQ(exitCode, 0);

  CAviInfoDlg repaired(output);
  ShowInspected(repaired);
  EXPECT_NE(repaired.ReportText().indexOf(QString::fromUtf8("파일 손상없음")), -1);
}

TEST(AviInfoDlgThreads, ACancelLeavesEveryFileAsItWas) {
  CTempDir folder;
  const std::string killed = folder.File("killed.avi");
  ASSERT_TRUE(RecordUntilKilled(killed, 24));
  const std::string source = ReadFileBytes(killed);
  const std::string output = folder.File("existing.avi");
  // A file already has the chosen name. This shows that a cancelled repair does not replace it
  // even after IDYES confirmed the overwrite.
  WriteFileBytes(output, "an earlier file of this name");

  for (const bool closeTheDialog : {false, true}) {
    SCOPED_TRACE(closeTheDialog ? "closing the dialog" : "the progress dialog's cancel");
    CGatedSource::Gate gate;
    CAviInfoDlg dialog(killed);
    const CGatedSource::OpenOnExit open(gate);
    ShowInspected(dialog);
    GateRepairSource(dialog, gate);
    CFileDialogRecorder dialogs({output});
    CMessageBoxRecorder boxes({IDYES});  // replace the existing file
    Child<QPushButton>(dialog, "repair1176")->click();
    ASSERT_TRUE(dialog.IsRepairing());
    auto* progress = dialog.findChild<QProgressDialog*>(QStringLiteral("repairProgress"));
    ASSERT_NE(progress, nullptr);
    ASSERT_TRUE(ProcessEventsUntil([&] { return progress->value() > 0; }));
    if (closeTheDialog) {
      // The gate opens once the close has asked the copy to stop, so the
      // copy sees the cancel before it could finish.
      const CAviRepairJob* job = dialog.RepairJob();
      // std::jthread joins when the branch ends, so the opener has finished before the checks
      // below run.
      std::jthread opener([&gate, job] {
        WaitFor([job] { return job->IsCancelRequested(); }, std::chrono::seconds(20), "the cancel");
        gate.Open();
      });
      dialog.reject();
      // reject returns only after the repair has ended, so no events need processing here.
      EXPECT_FALSE(dialog.IsRepairing());
    } else {
      QPushButton* cancel = progress->findChild<QPushButton*>();
      ASSERT_NE(cancel, nullptr);
      EXPECT_EQ(cancel->text(), QString::fromUtf8("취소"));
      cancel->click();
      // The gate opens after the cancel, so the held reads resume only once the worker has been
      // told to stop.
      gate.Open();
      ASSERT_TRUE(ProcessEventsUntil([&] { return !dialog.IsRepairing(); }));
    }
    EXPECT_FALSE(SawBox(boxes, kRepairedText));
    EXPECT_TRUE(ReadFileBytes(output) == "an earlier file of this name") << "the file of the chosen name changed";
    EXPECT_TRUE(ReadFileBytes(killed) == source) << "the source changed";
    // No temporary file outlives the cancel either.
    EXPECT_EQ(FolderNames(folder.Path()), (std::vector<std::string>{"existing.avi", "killed.avi"}));
  }
}

TEST(AviInfoDlgThreads, TheSourceUnderAnyNameIsRefused) {
  CTempDir folder;
  const std::string killed = folder.File("killed.avi");
  ASSERT_TRUE(RecordUntilKilled(killed, 8));
  const std::string source = ReadFileBytes(killed);
  // A hard link and a symbolic link give the source two more names that a plain comparison of
  // paths would not match.
  ASSERT_EQ(::link(killed.c_str(), folder.File("hard.avi").c_str()), 0);
  ASSERT_EQ(::symlink(killed.c_str(), folder.File("soft.avi").c_str()), 0);
  CAviInfoDlg dialog(killed);
  ShowInspected(dialog);
  for (const std::string& name : {killed, folder.File("hard.avi"), folder.File("soft.avi")}) {
    SCOPED_TRACE(name);
    CFileDialogRecorder dialogs({name});
    CMessageBoxRecorder boxes({IDYES});  // yes, replace it: refused all the same
    Child<QPushButton>(dialog, "repair1176")->click();
    // The refusal comes before any worker starts, and the box that explains it is found by its
    // text.
    EXPECT_FALSE(dialog.IsRepairing());
    EXPECT_TRUE(SawBox(boxes, "복구한 파일은 원본 파일과 다른 이름으로 저장해야 합니다.")) << boxes.Boxes().size();
    EXPECT_TRUE(ReadFileBytes(killed) == source) << "the source changed";
    EXPECT_EQ(FolderNames(folder.Path()), (std::vector<std::string>{"hard.avi", "killed.avi", "soft.avi"}));
  }
}

namespace {

// Grabs the screen into name once most of the window's place shows
// something other than the black root window.
bool GrabWhenPainted(const char* name, QWidget& window) {
  return ProcessEventsUntil(
      [&] {
        // A failed grab returns false, so the loop tries again until the 15000 limit runs out.
        if (GrabScreen(name).empty()) return false;
        const QImage screen(QString::fromStdString(ScreenshotPath(name)));
        // The window's place on the screen, clipped to the captured image so every pixel read
        // stays inside it.
        const QRect place = QRect(window.mapToGlobal(QPoint(0, 0)), window.size()).intersected(screen.rect());
        if (screen.isNull() || place.isEmpty()) return false;
        int painted = 0;
        for (int y = place.top(); y <= place.bottom(); y += 4)
          for (int x = place.left(); x <= place.right(); x += 4) painted += screen.pixelColor(x, y) != QColor(Qt::black);
        // Every fourth pixel is sampled each way, so each sample stands for 16 pixels, and the
        // test means that over half the place is painted. For example, a 400 by 300 place needs
        // more than 3750 non-black samples.
        return painted * 16 * 2 > place.width() * place.height();
      },
      15000);
}

}  // namespace

// What a person sees: the dialog on a damaged recording, its repair under
// way and the dialog on the repaired file, each on a real X server.
TEST(AviInfoDlgScreenshot, DamagedRepairingRepaired) {
  const char* shots[] = {"avi_info_damaged.png", "avi_info_repair_progress.png", "avi_info_repaired.png"};
  // Outside the screenshot run, the test reruns itself under Xvfb and only checks that all three
  // pictures were written; the code below runs inside that rerun.
  if (!RunningForScreenshot()) {
    if (!ScreenshotRunPossible()) GTEST_SKIP() << "needs Xvfb and ffmpeg";
    ASSERT_TRUE(RunThisTestUnderXvfb());
    for (const char* shot : shots) EXPECT_FALSE(QImage(QString::fromStdString(ScreenshotPath(shot))).isNull()) << shot;
    return;
  }
  CTempDir folder;
  const std::string killed = folder.File("killed.avi");
  ASSERT_TRUE(RecordUntilKilled(killed, 24));
  CGatedSource::Gate gate;
  CAviInfoDlg dialog(killed);
  const CGatedSource::OpenOnExit open(gate);
  // Placed at (40, 40) so the whole dialog lies on the screen when it is grabbed.
  dialog.move(40, 40);
  ShowInspected(dialog);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  ASSERT_TRUE(GrabWhenPainted(shots[0], dialog));

  GateRepairSource(dialog, gate);
  CFileDialogRecorder dialogs({folder.File("repaired.avi")});
  CMessageBoxRecorder boxes;
  Child<QPushButton>(dialog, "repair1176")->click();
  auto* progress = dialog.findChild<QProgressDialog*>(QStringLiteral("repairProgress"));
  ASSERT_NE(progress, nullptr);
  // Both a started copy and a visible progress window are needed before the grab.
  ASSERT_TRUE(ProcessEventsUntil([&] { return progress->value() > 0 && progress->isVisible(); }));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(progress));
  ASSERT_TRUE(GrabWhenPainted(shots[1], *progress));
  gate.Open();
  ASSERT_TRUE(ProcessEventsUntil([&] { return !dialog.IsRepairing(); }));
  // Hidden so that the next dialog, placed at the same spot, is what the grab shows.
  dialog.hide();

  CAviInfoDlg repaired(folder.File("repaired.avi"));
  repaired.move(40, 40);
  ShowInspected(repaired);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&repaired));
  ASSERT_TRUE(GrabWhenPainted(shots[2], repaired));
}
