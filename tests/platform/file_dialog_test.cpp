// The file-dialog service: filters as the pages write them, the default
// extension, the overwrite question and dialogs asked for from workers.
#include <gtest/gtest.h>

#include <future>

#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/ui_thread.h"
#include "tests/support/event_loop.h"
#include "tests/support/file_dialog_recorder.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_dir.h"

namespace {

// One table row: the filter text as a page writes it and the descriptions and patterns
// ParseFileFilter must return, in order.
struct FilterCase {
  const char* name;
  const char* filter;
  std::vector<FileFilter> expected;
};

}  // namespace

TEST(FileDialogFilter, ParsesThePagesFilterText) {
  // Pairs split on bars and patterns on semicolons, with blanks trimmed. Doubled or missing
  // trailing bars and empty text are accepted, but a description with no pattern part yields no
  // filter at all.
  const FilterCase cases[] = {
      {"two filters", "AVI Files (*.avi)|*.avi|All Files (*.*)|*.*||",
       {{"AVI Files (*.avi)", {"*.avi"}}, {"All Files (*.*)", {"*.*"}}}},
      {"several patterns", "Drovi (*.orv;*.avi)|*.orv; *.avi||", {{"Drovi (*.orv;*.avi)", {"*.orv", "*.avi"}}}},
      {"no closing bars", "Pictures|*.bmp;*.jpg", {{"Pictures", {"*.bmp", "*.jpg"}}}},
      {"empty", "", {}},
      {"description without patterns", "Broken", {}},
  };
  for (const FilterCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<FileFilter> filters = ParseFileFilter(c.filter);
    ASSERT_EQ(filters.size(), c.expected.size());
    for (size_t i = 0; i < filters.size(); ++i) {
      EXPECT_EQ(filters[i].description, c.expected[i].description);
      EXPECT_EQ(filters[i].patterns, c.expected[i].patterns);
    }
  }
  // Only letters are bracketed; the star, question mark and dot pass through unchanged.
  EXPECT_EQ(CaseInsensitiveGlob("*.avi"), "*.[aA][vV][iI]");
  EXPECT_EQ(CaseInsensitiveGlob("frame?.jpg"), "[fF][rR][aA][mM][eE]?.[jJ][pP][gG]");
}

TEST(FileDialogService, AddsTheDefaultExtensionOnlyWhenTheNameHasNone) {
  // The extension is judged from the last path component only. A dot in a folder name, as in
  // /data.old, does not count. Any extension in the file name, even one unlike the default, keeps
  // the name as typed.
  const struct {
    const char* answer;
    const char* expected;
  } cases[] = {
      {"/data/lecture", "/data/lecture.AVI"},
      {"/data/lecture.avi", "/data/lecture.avi"},
      {"/data.old/lecture", "/data.old/lecture.AVI"},
      {"/data/lecture.final", "/data/lecture.final"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    // The recorder answers the one dialog with the given name and records the request, so exactly
    // one dialog is expected per case.
    CFileDialogRecorder recorder({std::string(c.answer)});
    FileDialogRequest request;
    request.defaultExtension = "AVI";
    EXPECT_EQ(ShowFileDialog(request), std::optional<std::string>(c.expected));
    ASSERT_EQ(recorder.Requests().size(), 1u);
  }
}

// Typed names × the requests the programs make (their filters and default
// extension texts as they stand): the file name the service gives back.
TEST(FileDialogService, ATypedNameGetsTheLeadingLettersOfTheDefaultExtensionInTheFiltersCase) {
  // Only the leading part of the default extension text counts, so "AVI 파일" means AVI. When a
  // filter pattern carries that extension, its spelling is used, giving ".avi" from *.avi. With no
  // filter, the text's own "AVI" is appended. A text with no such leading part adds nothing, and a
  // name that already has an extension is left alone.
  const struct {
    const char* filter;
    const char* defaultExtension;
    const char* typed;
    const char* expected;
  } cases[] = {
      {"AVI 파일 (*.avi)|*.avi|모든파일 (*.*)|*.*|", "AVI 파일", "/영상/demo_export", "/영상/demo_export.avi"},
      {"QMV 파일 (*.qmv)|*.qmv|", "QMV 파일", "/영상/웹", "/영상/웹.qmv"},
      {"AVI 파일 (*.avi)|*.avi|", "AVI 파일", "/영상/원본.AVI", "/영상/원본.AVI"},
      {"AVI Files (*.avi)|*.avi|", "AVI", "/영상/강의", "/영상/강의.avi"},
      {"JPG Files (*.jpg)|*.jpg|BMP Files (*.bmp)|*.bmp|", "JPG", "/그림/표지", "/그림/표지.jpg"},
      {"QVO 파일 (*.qvo)|*.qvo|MP3 Files (*.mp3)|*.mp3|", "MP3", "/소리/노래", "/소리/노래.mp3"},
      {"DroviTong Files (*.qtd)|*.qtd|", "qtd", "/문서/작품", "/문서/작품.qtd"},
      {"Orvanta 그림블록 (*.pbl)|*.pbl|모든파일 (*.*)|*.*|", "pbl", "/그림/블록", "/그림/블록.pbl"},
      {"BMP 파일 (*.bmp)|*.bmp|모든파일 (*.*)|*.*|", "bmp", "/그림/장면", "/그림/장면.bmp"},
      {"Web Page (*.htm)|*.htm|", "htm", "/웹/시험", "/웹/시험.htm"},
      {"", "AVI 파일", "/영상/필터없음", "/영상/필터없음.AVI"},
      {"AVI 파일 (*.avi)|*.avi|", "파일", "/영상/확장자없음", "/영상/확장자없음"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    CFileDialogRecorder recorder({std::string(c.typed)});
    FileDialogRequest request;
    // The typed paths do not exist, so no overwrite question is raised even though this is a save.
    request.save = true;
    request.filter = c.filter;
    request.defaultExtension = c.defaultExtension;
    EXPECT_EQ(ShowFileDialog(request), std::optional<std::string>(c.expected));
  }
}

TEST(FileDialogService, CancelAndAMissingHandlerChooseNothing) {
  {
    // Both a cancelled dialog and an empty answer count as no choice.
    CFileDialogRecorder recorder({std::nullopt});
    EXPECT_EQ(ShowFileDialog({}), std::nullopt);
  }
  {
    CFileDialogRecorder recorder({std::string()});
    EXPECT_EQ(ShowFileDialog({}), std::nullopt);
  }
  // With no handler there is no dialog, so nothing is chosen; the old handler is put back so later
  // tests keep it.
  const FileDialogHandler none = SetFileDialogHandler(nullptr);
  EXPECT_EQ(ShowFileDialog({}), std::nullopt);
  SetFileDialogHandler(none);
}

TEST(FileDialogService, ASaveOverAnExistingFileAsksFirst) {
  CTempDir folder;
  const std::string existing = folder.File("movie.avi");
  WriteFileBytes(existing, "keep");
  FileDialogRequest save;
  save.save = true;

  {  // "no" shows the dialog again; the second name is free
    CMessageBoxRecorder boxes({IDNO});
    CFileDialogRecorder dialogs({existing, folder.File("other.avi")});
    EXPECT_EQ(ShowFileDialog(save), folder.File("other.avi"));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    // The question names only the file, not its folder. The low four bits of the style hold the
    // button set, which must be yes/no.
    EXPECT_EQ(boxes.Boxes()[0].text, "movie.avi 파일이 이미 있습니다.\n바꾸시겠습니까?");
    EXPECT_EQ(boxes.Boxes()[0].style & 0xF, MB_YESNO);
    EXPECT_EQ(dialogs.Requests().size(), 2u);
  }
  {  // "no" then cancel chooses nothing
    CMessageBoxRecorder boxes({IDNO});
    CFileDialogRecorder dialogs({existing, std::nullopt});
    EXPECT_EQ(ShowFileDialog(save), std::nullopt);
  }
  {  // "yes" takes it
    CMessageBoxRecorder boxes({IDYES});
    CFileDialogRecorder dialogs({existing});
    EXPECT_EQ(ShowFileDialog(save), existing);
  }
  const struct {
    const char* name;
    bool save;
    bool confirm;
  } silent[] = {{"open", false, true}, {"save without the question", true, false}};
  // An open never asks, and a save asks only while confirmOverwrite is set, so both return the
  // existing file with no box.
  for (const auto& c : silent) {
    SCOPED_TRACE(c.name);
    CMessageBoxRecorder boxes;
    CFileDialogRecorder dialogs({existing});
    FileDialogRequest request;
    request.save = c.save;
    request.confirmOverwrite = c.confirm;
    EXPECT_EQ(ShowFileDialog(request), existing);
    EXPECT_TRUE(boxes.Boxes().empty());
  }
}

TEST(FileDialogServiceThreads, AWorkerAsksOnTheUiThread) {
  bool handledOnUiThread = false;
  // The handler notes the thread it runs on; ShowFileDialog called from a worker must hand the
  // request to the UI thread and wait for its answer.
  const FileDialogHandler previous = SetFileDialogHandler([&](const FileDialogRequest&) {
    handledOnUiThread = IsUiThread();
    return std::optional<std::string>("/data/from-worker.avi");
  });
  auto answer = std::async(std::launch::async, [] { return ShowFileDialog({}); });
  // The test thread pumps events until the worker's future is ready; the handler runs inside this
  // loop.
  ASSERT_TRUE(ProcessEventsUntil(
      [&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
  EXPECT_EQ(answer.get(), "/data/from-worker.avi");
  EXPECT_TRUE(handledOnUiThread);
  SetFileDialogHandler(previous);
}
