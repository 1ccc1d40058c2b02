// A document dropped on the main window in whiteboard mode: the drop event
// returns before the import begins (the file manager that sent it is not
// held while the converter runs), then the import runs from the event loop
// and its first page is shown.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QTabBar>
#include <QUrl>

#include <string>

#include "drovi/app/capture_devices.h"
#include "drovi/app/main_dlg.h"
#include "drovi/pages/whiteboard/whiteboard_dlg.h"
#include "tests/support/event_loop.h"
#include "tests/support/isolated_home.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(DocumentImportDrop, StartsAfterTheDropEventHasReturned) {
  CIsolatedHome home;
  CMessageBoxRecorder boxes;
  // No camera, no microphone.
  const CaptureDeviceFactory previous = SetCaptureDeviceFactory({});
  CTempDir folder;
  const std::string document = folder.File("lecture.docx");
  WriteFileBytes(document, "not read by the stand-in");

  bool dropReturned = false;
  bool importedAfterTheDrop = false;
  int imports = 0;
  SetDocumentImportHandler([&](CWhiteboardDlg& board, const std::string& path, EDocumentKind kind) {
    ++imports;
    importedAfterTheDrop = dropReturned;
    EXPECT_EQ(path, document);
    EXPECT_EQ(kind, EDocumentKind::Word);
    QImage page(50, 40, QImage::Format_RGB32);
    page.fill(Qt::blue);
    board.AddPicturePage(page);
  });
  {
    CMainDlg main;
    main.ShowWhiteboardMode();
    CWhiteboardDlg& board = *main.Whiteboard();
    board.AddPage();
    board.SelectPage(0);

    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(document))});
    // The drop goes to the window that took the drag's entry.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&main, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&main, &drop);
    dropReturned = true;
    EXPECT_EQ(imports, 0) << "the import ran inside the drop event";

    EXPECT_TRUE(ProcessEventsUntil([&] { return imports == 1; })) << "the dropped document was not imported";
    EXPECT_TRUE(importedAfterTheDrop);
    EXPECT_EQ(board.PageCount(), 3);
    EXPECT_EQ(board.Tabs()->currentIndex(), 2) << "the first new page is shown";
  }
  SetDocumentImportHandler(nullptr);
  SetCaptureDeviceFactory(previous);
}

}  // namespace
